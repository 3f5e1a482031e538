#!/usr/bin/python3
"""tools/ctest-rerun-silent-starts on a small CTest project of its own: only a
test that ended with no output is run again, each rerun is named, and any
other failure fails at once.

    ctest_reruns_test.py HELPER
"""

import os
import subprocess
import sys
import tempfile

# Each test counts its runs in a file. The names hold what GoogleTest's and
# the tables' names hold: dots, slashes, spaces and brackets.
PROJECT = r"""
cmake_minimum_required(VERSION 3.25)
project(reruns NONE)
enable_testing()
set(count "n=$(cat \"$0\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > \"$0\"")
add_test(NAME steady COMMAND sh -c "${count}; echo fine" ${RUNS}/steady)
add_test(NAME "Silent.Start/once (1)" COMMAND sh -c "${count}; [ $n -gt 1 ] || exit 1; echo fine" ${RUNS}/once)
add_test(NAME "silent always" COMMAND sh -c "${count}; exit 1" ${RUNS}/always)
add_test(NAME "silent crash" COMMAND sh -c "${count}; [ $n -gt 1 ] || kill -SEGV $$; echo fine" ${RUNS}/crash)
add_test(NAME loud COMMAND sh -c "${count}; echo 'Expected: 1, actual: 2'; exit 1" ${RUNS}/loud)
add_test(NAME "silent hang" COMMAND sh -c "${count}; sleep 30" ${RUNS}/hang)
set_tests_properties("silent hang" PROPERTIES TIMEOUT 1)
"""

# description, tests selected (a ctest -R pattern), exit status expected,
# runs expected of each test, lines the log must hold, words it must not.
CASES = [
    ("a silent start-up failure is run again and then passes",
     "^(steady|Silent\\.Start/once \\(1\\))$", 0, {"steady": 1, "once": 2},
     ["Silent.Start/once (1) ended at start-up with no output; running it again (run 2 of 3)"], []),
    ("a crash at start-up with no output is run again",
     "^silent crash$", 0, {"crash": 2},
     ["silent crash ended at start-up with no output; running it again (run 2 of 3)"], []),
    ("a test silent every time fails after three runs",
     "^silent always$", 1, {"always": 3},
     ["running it again (run 3 of 3)", "silent always ended at start-up with no output in each of 3 runs"],
     []),
    ("a failure with output fails at once and nothing is run again",
     "^(loud|Silent\\.Start/once \\(1\\))$", 1, {"loud": 1, "once": 1},
     ["loud failed (Failed); not run again"], ["running it again"]),
    ("a silent test that times out is not run again",
     "^silent hang$", 1, {"hang": 1},
     ["silent hang failed (Timeout); not run again"], ["running it again"]),
]


def runs(folder, name):
    try:
        with open(os.path.join(folder, name)) as counter:
            return int(counter.read())
    except FileNotFoundError:
        return 0


def main():
    helper = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "source")
        build = os.path.join(scratch, "build")
        counts = os.path.join(scratch, "runs")
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as lists:
            lists.write(PROJECT)
        subprocess.run(["cmake", "-S", source, "-B", build, f"-DRUNS={counts}"],
                       check=True, stdout=subprocess.DEVNULL)
        for description, pattern, status, expected_runs, said, unsaid in CASES:
            subprocess.run(["rm", "-rf", counts], check=True)
            os.makedirs(counts)
            result = subprocess.run([helper, build, "-R", pattern, "--parallel", "2"],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            problems = []
            if result.returncode != status:
                problems.append(f"exit {result.returncode}, expected {status}")
            for test, count in expected_runs.items():
                if runs(counts, test) != count:
                    problems.append(f"{test} ran {runs(counts, test)} times, expected {count}")
            problems += [f"log lacks: {line}" for line in said if line not in result.stdout]
            problems += [f"log holds: {words}" for words in unsaid if words in result.stdout]
            if problems:
                failures += 1
                print(f"FAIL: {description}")
                for problem in problems:
                    print(f"  {problem}")
                print("  log:\n    " + result.stdout.replace("\n", "\n    "))
            else:
                print(f"ok: {description}")
    if failures:
        print(f"{failures} failed")
        return 1
    print("ctest-rerun-silent-starts: all cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
