"""A headless Firefox (Debian's firefox-esr) driven through its own remote
protocol, Marionette, with a fresh profile: Debian packages no geckodriver,
and Marionette needs none. Only what the tests use: open a page, run a script
in it (plain or asynchronous, as WebDriver's), quit.

The protocol: after a hello, each message is its length in decimal, a colon
and a JSON array; a command is [0, id, name, parameters], its answer
[1, id, error, result]."""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

PREFERENCES = {
    'marionette.port': None,  # set per browser
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.startup.page': 0,
    'datareporting.policy.dataSubmissionEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
    'app.update.disabledForTesting': True,
    'browser.aboutwelcome.enabled': False,
    'network.captive-portal-service.enabled': False,
    'extensions.update.enabled': False,
}


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


class Firefox:
    """One headless Firefox with a fresh profile, removed afterwards."""

    def __init__(self, program=None, timeout=60):
        program = program or os.environ.get('ORDIVEX_FIREFOX') or shutil.which('firefox-esr') or 'firefox'
        self.profile = tempfile.mkdtemp(prefix='ordivex-firefox-')
        port = free_port()
        with open(os.path.join(self.profile, 'user.js'), 'w') as prefs:
            for name, value in PREFERENCES.items():
                prefs.write('user_pref(%s, %s);\n' % (json.dumps(name), json.dumps(port if value is None else value)))
        environment = dict(os.environ, MOZ_HEADLESS='1')
        self.process = subprocess.Popen([program, '--headless', '--marionette', '--no-remote', '--profile',
                                         self.profile, 'about:blank'],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        self.next_id = 0
        deadline = time.time() + timeout
        while True:
            try:
                self.connection = socket.create_connection(('127.0.0.1', port), timeout=timeout)
                break
            except OSError:
                if time.time() > deadline or self.process.poll() is not None:
                    self.close()
                    raise RuntimeError('Firefox did not open its Marionette port')
                time.sleep(0.2)
        self.buffer = b''
        self.receive()  # the hello
        self.command('WebDriver:NewSession', {'capabilities': {'alwaysMatch': {'acceptInsecureCerts': True}}})

    def receive(self):
        while b':' not in self.buffer:
            self.buffer += self.read()
        length, _, rest = self.buffer.partition(b':')
        while len(rest) < int(length):
            rest += self.read()
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def read(self):
        data = self.connection.recv(65536)
        if not data:
            raise RuntimeError('Firefox closed its Marionette connection')
        return data

    def command(self, name, parameters=None):
        self.next_id += 1
        message = json.dumps([0, self.next_id, name, parameters or {}]).encode()
        self.connection.sendall(str(len(message)).encode() + b':' + message)
        while True:
            answer = self.receive()
            if answer[0] == 1 and answer[1] == self.next_id:
                break
        if answer[2]:
            raise RuntimeError('%s: %s' % (name, answer[2].get('message', answer[2])))
        return answer[3]

    def get(self, url):
        self.command('WebDriver:Navigate', {'url': url})

    def execute_script(self, script, *arguments):
        return self.command('WebDriver:ExecuteScript', {'script': script, 'args': list(arguments)})['value']

    def execute_async_script(self, script, *arguments):
        return self.command('WebDriver:ExecuteAsyncScript',
                            {'script': script, 'args': list(arguments), 'scriptTimeout': 60000})['value']

    def close(self):
        try:
            if getattr(self, 'connection', None) is not None:
                try:
                    self.command('Marionette:Quit', {'flags': ['eForceQuit']})
                except (OSError, RuntimeError):
                    pass
                self.connection.close()
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        finally:
            for _ in range(10):
                shutil.rmtree(self.profile, ignore_errors=True)
                if not os.path.exists(self.profile):
                    break
                time.sleep(0.2)
