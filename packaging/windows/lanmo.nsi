; The Windows installer: per user, no administrator rights. Built by
; scripts/package-windows, which defines
;   VERSION      the program's version (1.0.0)
;   OUTFILE      the setup.exe to write
;   FILES_NSH    File lines for every file of the stage
;   UNFILES_NSH  Delete and RMDir lines undoing exactly those
;   SIZE_KB      the installed size, for Windows' list of programs
; Command line: /S silent; /NOAUTOSTART leaves the autostart entry out;
; /D=FOLDER another install folder (last, as NSIS wants it).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PRODUCT "Lanmo"
!define DISPLAY_NAME "岚墨输入法"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SHORTCUT "$SMPROGRAMS\${DISPLAY_NAME}.lnk"
!define EXE "$INSTDIR\bin\lanmo.exe"

Name "${DISPLAY_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${DISPLAY_NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${DISPLAY_NAME} ${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PRODUCT}"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include StrFunc.nsh
${UnStrStr}

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "${EXE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Section "${DISPLAY_NAME}" SecProgram
    SectionIn RO
    SetShellVarContext current
    !include "${FILES_NSH}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "${SHORTCUT}" "${EXE}" "" "${EXE}" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "${EXE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; On by default: the panel is a tool people reach for whenever they type, and
; one that is missing after the next login looks broken. Unticked on the
; components page, or /NOAUTOSTART for silent installs.
Section "开机时启动 (Start at login)" SecAutostart
    WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"${EXE}"'
SectionEnd

Function .onInit
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/NOAUTOSTART" $R1
    ${IfNot} ${Errors}
        SectionSetFlags ${SecAutostart} 0
    ${EndIf}
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    ; Only what the installer put there: a folder the user chose may hold
    ; other files, which stay.
    !include "${UNFILES_NSH}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "${SHORTCUT}"
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
    ; The tova: handler the program registers at start, unless another
    ; program has taken the scheme over since.
    ReadRegStr $0 HKCU "Software\Classes\tova\shell\open\command" ""
    ${UnStrStr} $1 $0 "${EXE}"
    ${If} $1 != ""
        DeleteRegKey HKCU "Software\Classes\tova"
    ${EndIf}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
