#!/bin/bash
# The menu entry as desktops read it: valid, and offered for folders, the
# folder handed to the wizard as one path.
#   desktop_entry_test.sh ENTRY
set -euo pipefail
entry=$1
command -v desktop-file-validate >/dev/null || { echo "SKIPPED: desktop-file-validate (desktop-file-utils) missing"; exit 77; }
desktop-file-validate "$entry"
grep -qx 'MimeType=inode/directory;' "$entry" || { echo "FAILED: the entry does not open folders"; exit 1; }
grep -qx 'Exec=ordivex %f' "$entry" || { echo "FAILED: the entry does not hand the folder over as one path"; exit 1; }
echo "desktop entry valid, opens folders"
