; The setup program of Ordivex for 64-bit Windows: installs the wizard and the
; batch command for the current user alone, no administrator rights asked,
; with a Start-menu shortcut, an entry in the installed programs and
; "Catalogar com o Ordivex" on folders and drives in Explorer. Its uninstaller
; takes away every file, shortcut and key it made, and nothing else.
;
; makensis -DVERSION=x.y.z -DWIZARD=... -DCLI=... -DICON=... -DLICENSE=...
;          -DREADME=... -DOUTFILE=... ordivex.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Ordivex"
!define PUBLISHER "Ordivex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ordivex"
!define SETTINGS_KEY "Software\Ordivex"
!define MENU_KEY_FOLDER "Software\Classes\Directory\shell\Ordivex"
!define MENU_KEY_DRIVE "Software\Classes\Drive\shell\Ordivex"
!define MENU_CAPTION "Catalogar com o Ordivex"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Ordivex"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "Instalação do ${PRODUCT}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Licença MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\ordivex.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

; The one context-menu entry, for folders or for drives.
!macro MenuEntry KEY
  WriteRegStr HKCU "${KEY}" "" "${MENU_CAPTION}"
  WriteRegStr HKCU "${KEY}" "Icon" '"$INSTDIR\ordivex.exe",0'
  WriteRegStr HKCU "${KEY}\command" "" '"$INSTDIR\ordivex.exe" "%1"'
!macroend

Section "Ordivex"
  SetShellVarContext current
  ; $LOCALAPPDATA\Programs may not exist yet; if this setup makes it, its
  ; uninstaller may take it away again (when empty).
  StrCpy $0 0
  ${IfNot} ${FileExists} "$LOCALAPPDATA\Programs\*.*"
    StrCpy $0 1
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "/oname=ordivex.exe" "${WIZARD}"
  File "/oname=ordivex-cli.exe" "${CLI}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\Ordivex.lnk" "$INSTDIR\ordivex.exe" "" "$INSTDIR\ordivex.exe" 0 \
    SW_SHOWNORMAL "" "Cataloga o conteúdo de seus backups como páginas HTML"

  !insertmacro MenuEntry "${MENU_KEY_FOLDER}"
  !insertmacro MenuEntry "${MENU_KEY_DRIVE}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\ordivex.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeProgramsFolder" $0
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "MadeProgramsFolder"
  Delete "$INSTDIR\ordivex.exe"
  Delete "$INSTDIR\ordivex-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: anything a user put there stays.
  RMDir "$INSTDIR"
  ${If} $0 == 1
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  Delete "$SMPROGRAMS\Ordivex.lnk"
  DeleteRegKey HKCU "${MENU_KEY_FOLDER}"
  DeleteRegKey HKCU "${MENU_KEY_DRIVE}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
