; The Windows installer: a per-user install that needs no administrator. The program files go to
; %LOCALAPPDATA%\Programs\Tavolen; the game runs in the player's own folder, %LOCALAPPDATA%\Tavolen, which
; holds IP.dat and Log.txt and a copy of the pictures (the game reads ./pictures from the folder it runs
; in). Start-menu entries start the game there, an uninstaller is listed under Apps, an upgrade replaces
; the program files and keeps the player's IP.dat, and /S installs or uninstalls without a question.
;
; packaging/windows/make-installer defines VERSION, OUTFILE, ICON (the program's .ico) and four includes
; made from the files staged for the zip: FILES installs them all, UNFILES deletes them again, PICTURES
; copies the pictures into the player's folder and DEL_PICTURES deletes that copy.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavolen"
!define PLAYER_DIR "$LOCALAPPDATA\Tavolen"
!define MENU_DIR "$SMPROGRAMS\Tavolen"

Name "Tavolen"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tavolen"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Tavolen ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Tavolen"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Tavolen ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "The Tavolen developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright 2026 The Tavolen developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The finish page offers to start the game, in the player's folder as the Start-menu entry does.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  SetShellVarContext current
FunctionEnd

; Exec starts the program in $OUTDIR.
Function StartGame
  SetOutPath "${PLAYER_DIR}"
  Exec '"$INSTDIR\tavolen.exe"'
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; An older version's own uninstaller removes its program files first (it knows them; this one may not),
; run in place and silently; it keeps IP.dat as every uninstall does.
Function RemoveOlderVersion
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 "" done
  IfFileExists "$0\uninstall.exe" 0 done
  ExecWait '"$0\uninstall.exe" /S _?=$0'
  Delete "$0\uninstall.exe"
  RMDir "$0"
done:
FunctionEnd

; A Start-menu entry: the game in the player's folder (the shortcut's working folder is $OUTDIR).
!macro GameEntry NAME ARGUMENTS
  SetOutPath "${PLAYER_DIR}"
  CreateShortCut "${MENU_DIR}\${NAME}.lnk" "$INSTDIR\tavolen.exe" "${ARGUMENTS}" "$INSTDIR\tavolen.exe" 0
!macroend

; An entry that plays against one of the computer's levels. A file name cannot hold a colon, so the
; shortcut's file is "Tavolen (computer - LEVEL)" and the folder's desktop.ini gives the name the Start
; menu and Explorer show, "Tavolen (computer: LEVEL)".
!macro LevelEntry LEVEL
  !insertmacro GameEntry "Tavolen (computer - ${LEVEL})" "--computer=${LEVEL}"
  WriteINIStr "${MENU_DIR}\desktop.ini" "LocalizedFileNames" "Tavolen (computer - ${LEVEL}).lnk" \
    "Tavolen (computer: ${LEVEL})"
!macroend

!macro DeleteLevelEntry LEVEL
  Delete "${MENU_DIR}\Tavolen (computer - ${LEVEL}).lnk"
!macroend

Section "Tavolen"
  Call RemoveOlderVersion
  !include "${FILES}"
  !include "${PICTURES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${MENU_DIR}"
  !insertmacro GameEntry "Tavolen" ""
  !insertmacro LevelEntry "easy"
  !insertmacro LevelEntry "medium"
  !insertmacro LevelEntry "hard"
  !insertmacro LevelEntry "expert"
  ; Windows reads a folder's desktop.ini only when the file is hidden and system and the folder read-only.
  SetFileAttributes "${MENU_DIR}\desktop.ini" HIDDEN|SYSTEM
  SetFileAttributes "${MENU_DIR}" READONLY

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tavolen"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tavolen developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavolen.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Removes what the installer put there, file by file, and nothing of the player's: IP.dat stays, and with
; it the player's folder.
Section "Uninstall"
  Delete "${MENU_DIR}\Tavolen.lnk"
  !insertmacro DeleteLevelEntry "easy"
  !insertmacro DeleteLevelEntry "medium"
  !insertmacro DeleteLevelEntry "hard"
  !insertmacro DeleteLevelEntry "expert"
  SetFileAttributes "${MENU_DIR}\desktop.ini" NORMAL
  Delete "${MENU_DIR}\desktop.ini"
  SetFileAttributes "${MENU_DIR}" NORMAL
  RMDir "${MENU_DIR}"
  !include "${DEL_PICTURES}"
  RMDir "${PLAYER_DIR}\pictures"
  Delete "${PLAYER_DIR}\Log.txt"
  RMDir "${PLAYER_DIR}"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
