; The Windows installer, built by scripts/windows.sh with makensis from the folder the zip
; holds. It installs for the user alone, with no administrator rights, in
; %LOCALAPPDATA%\Programs\Hexavarion (as per-user programs are), puts a shortcut in the
; user's Start menu (and on the desktop, when asked), and enters the program in the installed
; programs list; its uninstaller takes away exactly what it put there, and the settings only
; when asked. /S installs and uninstalls without a word (the settings then stay).
;
;   makensis -DINFO=<installer.nsh> -DCONTENTS=<the installer's list> -DLICENSE=<LICENSE.txt>
;            -DICON=<hexavarion.ico> -DBITMAP=<welcome.bmp> -DFILES=<the uninstaller's list>
;            -DOUTFILE=<setup.exe> hexavarion.nsi
;
; INFO is made by the cross build from dist/installer.nsh.in: the version, the publisher, the
; copyright. BITMAP, the picture of the first and last pages, by installer_bitmap.py.
; CONTENTS and FILES are made by windows.sh from the zip's folder: a File line for each file
; (with a SetOutPath line for each folder), in the order of their names; a Delete line for
; each file and a RMDir line for each folder, deepest first, so the uninstaller removes no
; file it did not install.
;
; Pages: a welcome (which says so when it replaces an installed version), the licence, the
; parts (the desktop shortcut is a choice), the folder, the files, the end (start the game,
; show the README). The uninstaller's: what goes and what stays, the parts (the settings are a
; choice, unticked), the files.
;
; A 64-bit installer, as the game is a 64-bit program (and so it runs where only a 64-bit
; Windows, or a 64-bit Wine, is there to run it).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "${INFO}"
!include MUI2.nsh
!include FileFunc.nsh
!include Sections.nsh

!define NAME "Hexavarion"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Hexavarion"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Hexavarion"
; A folder chosen at an earlier install is offered again.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${NAME} ${VERSION}"

; The version resource. The uninstaller is made from this program, resources and all: it is
; given a description of its own as makensis packs it (version_strings.py), in the room the
; installer's comment leaves.
VIProductVersion "${VI_VERSION}"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey "Comments" "Installs ${NAME}, a code-breaking board game, for this user"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}, GPL-2.0-or-later"
!uninstfinalize 'python3 "${__FILEDIR__}/version_strings.py" "%1" "FileDescription=${NAME} ${VERSION} uninstaller" "Comments=Removes ${NAME} for this user"' = 0

; What an earlier install left: its folder and version, empty when there is none; and the
; welcome page's text, which says so.
Var installed_folder
Var installed_version
Var welcome

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${BITMAP}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_WELCOMEPAGE_TEXT "$welcome"
!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_TOP "${NAME} is free software, under the GNU General Public License."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You need not accept the licence to play the game: it says what you may do when you pass the game on, changed or not."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\hexavarion.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the README"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${NAME} will be removed from this folder, with its shortcuts. Your screenshots stay in the Pictures folder; the settings stay too, unless you tick them on the next page."
!insertmacro MUI_UNPAGE_CONFIRM
; What an uninstall needs on the disk, "0.0 KB", is no news: its line is hidden.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.HideSpaceRequired
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

LangString welcome_text ${LANG_ENGLISH} "This installs ${NAME} ${VERSION}, a code-breaking board game, for you alone: it needs no administrator rights.$\r$\n$\r$\n$\r$\nClick Next to continue."
LangString upgrade_text ${LANG_ENGLISH} "${NAME} $installed_version is installed in $installed_folder. This replaces it with ${NAME} ${VERSION}; your settings and screenshots stay.$\r$\n$\r$\nClose the game if it is running, then click Next to continue."

; WaitUntilClosed FOLDER: while the game in FOLDER is running (Windows lets nobody write to a
; program that runs), asks for it to be closed; Cancel ends the installer or uninstaller
; before anything is changed (and a silent one at once).
!macro WAIT_UNTIL_CLOSED un
Function ${un}WaitUntilClosed
  Exch $0
  Push $1
  retry:
  IfFileExists "$0\hexavarion.exe" 0 closed
  ClearErrors
  FileOpen $1 "$0\hexavarion.exe" a
  IfErrors running
  FileClose $1
  Goto closed
  running:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${NAME} is running (from $0). Close the game, then click Retry." \
    /SD IDCANCEL IDRETRY retry
  Abort "Nothing was changed: ${NAME} is running."
  closed:
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

Section "${NAME}, with a shortcut in the Start menu" game
  SectionIn RO
  Push "$INSTDIR"
  Call WaitUntilClosed
  ; An earlier install is taken away first by its own uninstaller, silently (the settings
  ; stay), so that no file of it is left over; run in place (_?=) so that it can be waited for.
  StrCmp $installed_folder "" install
  Push "$installed_folder"
  Call WaitUntilClosed
  ExecWait '"$installed_folder\uninstall.exe" /S _?=$installed_folder'
  Delete "$installed_folder\uninstall.exe"
  RMDir "$installed_folder"
  install:
  !include "${CONTENTS}"
  ; The shortcuts' working folder.
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the program in its own folder and shows its icon.
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\hexavarion.exe" "" "$INSTDIR\hexavarion.exe" 0 \
    SW_SHOWNORMAL "" "A code-breaking board game"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\hexavarion.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size the list shows, in KiB: everything in the folder, the uninstaller included.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "A shortcut on the desktop" desktop
  CreateShortcut "$DESKTOP\${NAME}.lnk" "$INSTDIR\hexavarion.exe" "" "$INSTDIR\hexavarion.exe" 0 \
    SW_SHOWNORMAL "" "A code-breaking board game"
SectionEnd

Section "un.${NAME}, with its shortcuts" un_game
  SectionIn RO
  Push "$INSTDIR"
  Call un.WaitUntilClosed
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$DESKTOP\${NAME}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: what the player put in the folder stays, and the folder with it; the
  ; folder of per-user programs goes too when this was the only one.
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
SectionEnd

Section /o "un.The settings (in %APPDATA%\Hexavarion)" un_settings
  RMDir /r "$APPDATA\Hexavarion"
SectionEnd

; After the sections, whose numbers it names.
Function .onInit
  SetShellVarContext current
  StrCpy $welcome "$(welcome_text)"
  ReadRegStr $installed_folder HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $installed_version HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  StrCmp $installed_folder "" done
  IfFileExists "$installed_folder\uninstall.exe" 0 gone
  ; The welcome page's word on the install it replaces.
  StrCpy $welcome "$(upgrade_text)"
  ; A desktop shortcut the earlier install made is made again.
  IfFileExists "$DESKTOP\${NAME}.lnk" 0 done
  !insertmacro SelectSection ${desktop}
  Goto done
  gone:
  StrCpy $installed_folder ""
  done:
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Function un.HideSpaceRequired
  FindWindow $0 "#32770" "" $HWNDPARENT
  GetDlgItem $0 $0 1023
  ShowWindow $0 ${SW_HIDE}
FunctionEnd
