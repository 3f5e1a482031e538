/*
 * The least work a listing can cost: the same page folders as ordivex-cli and,
 * in each, files of the same sizes (the page, the style sheet, the two icons),
 * but nothing is sorted and no page text is built. Each folder is read once
 * with readdir, an entry is stat'ed only when readdir does not tell its type,
 * and each file is written with one write. What is left is what the file
 * system itself costs, which is the yardstick for the listing engine.
 *
 *   least_work [--no-files] [--depth N] SOURCE DESTINATION NAME
 *
 * The page size is counted with the engine's rules for writing names (HTML
 * references for the five specials and for UTF-8 characters, %XX in links),
 * so the bench can check that both programs wrote the same number of bytes.
 * Like the engine, it does not descend into a folder already on the way down
 * from the top (a link back up), nor into the top page folder; that costs one
 * stat per folder descended.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum {
    STYLE_SHEET_SIZE = 229, /* the 19 style sheet lines, CR LF each */
    ICON_SIZE = 822         /* a 16x16 24-bit BMP */
};

/* Fixed parts of a page, CR LF included. */
static const size_t kStyleSheetLine = sizeof "<link rel='stylesheet' href='res\\estilo.css' type='text/css'>" - 1 + 2;
static const size_t kHeading = sizeof "<h2>Listando </h2>" - 1 + 2;
static const size_t kLinkLine = sizeof "        <a href=''>" - 1 + 2;
static const size_t kChildLink = sizeof "sub//Lista.html" - 1;
static const size_t kParentLink = sizeof "../../Lista.html" - 1;
static const size_t kSameLink = sizeof "#" - 1;
static const size_t kEntryLine = sizeof "         <img border=0 class=ico src='res\\ImgDir.bmp'> <br>" - 1 + 2;
static const size_t kLinkClose = sizeof "        </a>" - 1 + 2;
static const size_t kClosing = sizeof "<br><hr size=1>" - 1 + 2 +
                               sizeof "<div id=info>Listagem gerada com o Ordivex</div>" - 1 + 2;

static int listFiles = 1;
static int maxLevel = 0;
static char* fill;        /* bytes written as file contents */
static size_t fillSize;

static size_t specialSize(unsigned char c)
{
    switch (c) {
    case '&': return 5;  /* &amp; */
    case '<': return 4;  /* &lt; */
    case '>': return 4;  /* &gt; */
    case '"': return 6;  /* &quot; */
    case '\'': return 5; /* &#39; */
    default: return 0;
    }
}

static size_t decimalDigits(unsigned long v)
{
    size_t n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

/* Length of one well-formed UTF-8 character at s (2 to 4 bytes), or 0. */
static size_t utf8Length(const unsigned char* s, size_t left, unsigned long* cp)
{
    size_t len;
    unsigned long min;
    if (s[0] >= 0xC2 && s[0] <= 0xDF) { len = 2; min = 0x80; *cp = s[0] & 0x1Fu; }
    else if (s[0] >= 0xE0 && s[0] <= 0xEF) { len = 3; min = 0x800; *cp = s[0] & 0x0Fu; }
    else if (s[0] >= 0xF0 && s[0] <= 0xF4) { len = 4; min = 0x10000; *cp = s[0] & 0x07u; }
    else return 0;
    if (left < len)
        return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((s[k] & 0xC0u) != 0x80u)
            return 0;
        *cp = (*cp << 6) | (s[k] & 0x3Fu);
    }
    if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF))
        return 0;
    return len;
}

/* Bytes a name or path takes in page text. */
static size_t textSize(const char* text)
{
    const unsigned char* s = (const unsigned char*)text;
    size_t left = strlen(text), size = 0;
    while (left > 0) {
        unsigned long cp = 0;
        size_t len;
        if (s[0] < 0x80) {
            size_t special = specialSize(s[0]);
            size += special ? special : 1;
            len = 1;
        } else if ((len = utf8Length(s, left, &cp)) != 0) {
            size += cp <= 0x9F ? 8 : 3 + decimalDigits(cp); /* &#N;, C1 controls &#65533; */
        } else {
            size += 8; /* &#65533; */
            len = 1;
        }
        s += len;
        left -= len;
    }
    return size;
}

/* Bytes a name takes inside a link. */
static size_t linkSize(const char* text)
{
    size_t size = 0;
    for (const unsigned char* s = (const unsigned char*)text; *s; ++s) {
        unsigned char c = *s;
        if (c < 0x20 || c >= 0x7F || c == '#' || c == '%' || c == '?' || c == '\\')
            size += 3;
        else
            size += specialSize(c) ? specialSize(c) : 1;
    }
    return size;
}

static char* join(const char* folder, const char* name)
{
    size_t a = strlen(folder), b = strlen(name);
    char* joined = malloc(a + 1 + b + 1);
    if (joined == NULL) {
        perror("least_work");
        exit(1);
    }
    memcpy(joined, folder, a);
    joined[a] = '/';
    memcpy(joined + a + 1, name, b + 1);
    return joined;
}

static void writeFile(const char* folder, const char* name, size_t size)
{
    if (size > fillSize) {
        free(fill);
        fillSize = size * 2;
        fill = malloc(fillSize);
        if (fill == NULL) {
            perror("least_work");
            exit(1);
        }
        memset(fill, ' ', fillSize);
    }
    char* path = join(folder, name);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, fill, size) != (ssize_t)size || close(fd) != 0) {
        fprintf(stderr, "least_work: cannot write %s\n", path);
        exit(1);
    }
    free(path);
}

static int isFolder(const char* folder, const struct dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return 1;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return 0;
    /* The engine follows links and counts an entry it cannot query as a folder. */
    char* path = join(folder, entry->d_name);
    struct stat info;
    int folderLike = stat(path, &info) != 0 || S_ISDIR(info.st_mode);
    free(path);
    return folderLike;
}

static size_t folderEntrySize(const char* name, int level, int isParent)
{
    size_t size = kEntryLine + textSize(name);
    if (level < maxLevel || isParent) {
        size += kLinkLine + kLinkClose;
        size += isParent ? (level > 0 ? kParentLink : kSameLink) : kChildLink + linkSize(name);
    }
    return size;
}

/* The folders from the top down to the one being read, and the top page folder. */
static struct { dev_t dev; ino_t ino; } chain[8], pageFolderId;
static int chainLength;

static int mayEnter(const char* folder)
{
    struct stat info;
    if (stat(folder, &info) != 0)
        memset(&info, 0, sizeof info); /* read as unreadable anyway */
    for (int k = 0; k < chainLength; ++k)
        if (chain[k].dev == info.st_dev && chain[k].ino == info.st_ino)
            return 0;
    if (pageFolderId.dev == info.st_dev && pageFolderId.ino == info.st_ino)
        return 0;
    chain[chainLength].dev = info.st_dev;
    chain[chainLength].ino = info.st_ino;
    ++chainLength;
    return 1;
}

static void listFolder(const char* source, int level, const char* outDir, const char* listName)
{
    char* pageFolder = join(outDir, listName);
    char* resFolder = join(pageFolder, "res");
    char* subFolder = join(pageFolder, "sub");
    mkdir(pageFolder, 0777);
    mkdir(resFolder, 0777);
    if (level < maxLevel)
        mkdir(subFolder, 0777);
    writeFile(resFolder, "estilo.css", STYLE_SHEET_SIZE);
    writeFile(resFolder, "ImgDir.bmp", ICON_SIZE);
    writeFile(resFolder, "ImgArq.bmp", ICON_SIZE);

    if (level == 0) {
        struct stat info;
        if (stat(pageFolder, &info) == 0) {
            pageFolderId.dev = info.st_dev;
            pageFolderId.ino = info.st_ino;
        }
    }

    size_t page = kStyleSheetLine + kHeading + textSize(source) + kClosing;
    const int entered = mayEnter(source);
    DIR* folder = entered ? opendir(source) : NULL;
    if (folder != NULL) {
        page += folderEntrySize("..", level, 1);
        const struct dirent* entry;
        while ((entry = readdir(folder)) != NULL) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            if (isFolder(source, entry)) {
                page += folderEntrySize(name, level, 0);
                if (level < maxLevel) {
                    char* child = join(source, name);
                    listFolder(child, level + 1, subFolder, name);
                    free(child);
                }
            } else if (listFiles) {
                page += kEntryLine + textSize(name);
            }
        }
        closedir(folder);
    }
    if (entered)
        --chainLength;
    writeFile(pageFolder, "Lista.html", page);
    free(pageFolder);
    free(resFolder);
    free(subFolder);
}

int main(int argc, char** argv)
{
    int k = 1;
    for (; k < argc && argv[k][0] == '-'; ++k) {
        if (strcmp(argv[k], "--no-files") == 0)
            listFiles = 0;
        else if (strcmp(argv[k], "--depth") == 0 && k + 1 < argc)
            maxLevel = atoi(argv[++k]);
        else
            break;
    }
    if (argc - k != 3) {
        fprintf(stderr, "usage: least_work [--no-files] [--depth N] SOURCE DESTINATION NAME\n");
        return 2;
    }
    listFolder(argv[k], 0, argv[k + 1], argv[k + 2]);
    return 0;
}
