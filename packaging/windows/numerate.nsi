; The Windows installer: Numerate into Program Files, a Start-menu entry, an uninstaller and
; its entry in the system's list of programs. scripts/windows-build.sh runs it:
;   makensis -DVERSION=0.2.0~git20261231.abcdef0 -DRELEASE=0.2.0 -DSOURCE=DIR -DICON=FILE.ico
;            -DOUTFILE=FILE.exe numerate.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "x64.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Numerate"

Name "Numerate"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Numerate"
InstallDirRegKey HKLM "${KEY}" "InstallLocation"
BrandingText "Numerate ${VERSION}"
VIProductVersion "${RELEASE}.0"
VIAddVersionKey "ProductName" "Numerate"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Numerate ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "The Numerate developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\numerate.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "Portuguese"
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "SimpChinese"

Function .onInit
  SetRegView 64
FunctionEnd

Section "Numerate"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Numerate.lnk" "$INSTDIR\bin\numerate.exe"
  WriteRegStr HKLM "${KEY}" "DisplayName" "Numerate"
  WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY}" "Publisher" "The Numerate developers"
  WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\bin\numerate.exe"
  WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; The player's save and history in %APPDATA%\numerate stay: they are the player's.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Numerate.lnk"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\COPYRIGHT.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
