; The Windows installer: per user, no administrator rights. Built by
; scripts/package-windows, which defines
;   VERSION      the program's version (1.0.0)
;   OUTFILE      the setup.exe to write
;   FILES_NSH    File lines for every file of the stage
;   UNFILES_NSH  Delete lines undoing exactly those
;   UNDIRS_NSH   RMDir lines for the stage's folders, deepest first
;   INUSE_NSH    a LANMO_CHECK_FREE line for every file of the stage
;   SIZE_KB      the installed size, for Windows' list of programs
;   ICON         the program's icon; WIZARD the welcome and finish picture
;   SIGN         (optional) a command that signs the file it is given
; Command line: /S silent; /NOAUTOSTART leaves the autostart entry out;
; /D=FOLDER another install folder (last, as NSIS wants it).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS Win10
; A file that cannot be written stops the install: skipping it would leave
; an old program beside new libraries.
AllowSkipFiles off

!define PRODUCT "Lanmo"
!define DISPLAY_NAME "岚墨输入法"
!define COMPANY "Lanmo developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SHORTCUT "$SMPROGRAMS\${DISPLAY_NAME}.lnk"
!define EXE "$INSTDIR\bin\lanmo.exe"
; The panel's single-instance lock (a named mutex) and window message, and
; the message's code that asks the panel to end: kInstanceName and
; kInstanceQuit in src/platform/instance_guard.h.
!define INSTANCE_NAME "PlmRo_eK.tOVA!"
!define INSTANCE_QUIT 3
; How long the panel gets to end, in tenths of a second.
!define PANEL_WAIT 50
; How long files of a program that has just ended may stay held.
!define FILES_WAIT 20

; Chinese also on an English Windows would need its CJK font links, which
; not every system has: there the product goes by its Latin name.
Name "$(ProductName)"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "$(ProductName) ${VERSION}"
!ifdef SIGN
    !uninstfinalize '"${SIGN}" "%1"' = 0
!endif

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${DISPLAY_NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${DISPLAY_NAME} ${VERSION} 安装程序"
VIAddVersionKey /LANG=0 "LegalCopyright" "© ${COMPANY}, GPL-3.0-or-later"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include StrFunc.nsh
${UnStrStr}

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_RUN "${EXE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one for a system whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString ProductName ${LANG_ENGLISH} "Lanmo Chinese Input"
LangString ProductName ${LANG_SIMPCHINESE} "${DISPLAY_NAME}"
LangString SecProgramName ${LANG_ENGLISH} "Lanmo Chinese Input"
LangString SecProgramName ${LANG_SIMPCHINESE} "${DISPLAY_NAME}"
LangString SecProgramText ${LANG_ENGLISH} "The on-screen Chinese input panel, its dictionary and handwriting recognition."
LangString SecProgramText ${LANG_SIMPCHINESE} "屏幕汉字输入面板，以及它的字库和手写识别。"
LangString SecAutostartName ${LANG_ENGLISH} "Start at login"
LangString SecAutostartName ${LANG_SIMPCHINESE} "开机时启动"
LangString SecAutostartText ${LANG_ENGLISH} "Starts the panel each time you log in to Windows."
LangString SecAutostartText ${LANG_SIMPCHINESE} "每次登录 Windows 时自动启动输入面板。"
LangString PanelRunning ${LANG_ENGLISH} "The Lanmo panel is still running and did not close when asked.$\r$\nClose it with the last item of its tray menu, then choose Retry."
LangString PanelRunning ${LANG_SIMPCHINESE} "${DISPLAY_NAME}仍在运行，未能自动关闭。$\r$\n请从托盘菜单选择“退出”，然后点“重试”。"
LangString FileInUse ${LANG_ENGLISH} "This file is in use by another program:$\r$\n$R9$\r$\nClose that program, then choose Retry."
LangString FileInUse ${LANG_SIMPCHINESE} "以下文件正被其他程序使用：$\r$\n$R9$\r$\n请关闭该程序，然后点“重试”。"
LangString FilesLeft ${LANG_ENGLISH} "Some files of Lanmo could not be removed from $INSTDIR. Close the programs that use them and uninstall again."
LangString FilesLeft ${LANG_SIMPCHINESE} "${DISPLAY_NAME}的部分文件无法从 $INSTDIR 删除。请关闭正在使用它们的程序，然后重新卸载。"

; Sets $R9 to the path when the file exists and cannot be opened for
; writing: Windows holds a running program's files so, and would refuse to
; replace or remove them.
!macro LANMO_CHECK_FREE path
    ${If} $R9 == ""
    ${AndIf} ${FileExists} "${path}"
        ClearErrors
        FileOpen $0 "${path}" a
        ${If} ${Errors}
            StrCpy $R9 "${path}"
        ${Else}
            FileClose $0
        ${EndIf}
    ${EndIf}
!macroend

; The same steps for the installer and the uninstaller, which NSIS wants as
; functions of their own.
!macro PANEL_FUNCTIONS un
    ; Asks a running panel to end and waits until its lock is gone, which
    ; happens only when its process has ended. Aborts when the user cancels
    ; (and always in a silent run) if it is still there.
    Function ${un}EndRunningPanel
        Push $0
        Push $1
        Push $2
        retry:
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_NAME}") p .r0'
        StrCmp $0 0 done
        System::Call 'kernel32::CloseHandle(p r0)'
        System::Call 'user32::RegisterWindowMessageW(w "${INSTANCE_NAME}") i .r1'
        System::Call 'user32::PostMessageW(p 0xffff, i r1, p ${INSTANCE_QUIT}, p 0)'
        StrCpy $2 0
        wait:
            Sleep 100
            System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_NAME}") p .r0'
            StrCmp $0 0 done
            System::Call 'kernel32::CloseHandle(p r0)'
            IntOp $2 $2 + 1
            IntCmp $2 ${PANEL_WAIT} 0 wait
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(PanelRunning)" /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Abort "$(PanelRunning)"
        done:
        Pop $2
        Pop $1
        Pop $0
    FunctionEnd

    ; Every file the stage has must be free before the first one is
    ; touched, so that a refusal leaves the installation as it was.
    Function ${un}CheckFilesFree
        Push $0
        Push $1
        Push $R9
        StrCpy $1 0
        retry:
        StrCpy $R9 ""
        !include "${INUSE_NSH}"
        ${If} $R9 != ""
            ; A program that has just ended may hold its files a moment
            ; longer while Windows tidies up after it.
            IntOp $1 $1 + 1
            ${If} $1 < ${FILES_WAIT}
                Sleep 100
                Goto retry
            ${EndIf}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(FileInUse)" /SD IDCANCEL IDRETRY retry
            SetErrorLevel 2
            Abort "$(FileInUse)"
        ${EndIf}
        Pop $R9
        Pop $1
        Pop $0
    FunctionEnd
!macroend
!insertmacro PANEL_FUNCTIONS ""
!insertmacro PANEL_FUNCTIONS "un."

Section "!$(SecProgramName)" SecProgram
    SectionIn RO
    SetShellVarContext current
    Call EndRunningPanel
    Call CheckFilesFree
    !include "${FILES_NSH}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "${SHORTCUT}" "${EXE}" "" "${EXE}" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "${EXE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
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
Section "$(SecAutostartName)" SecAutostart
    WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"${EXE}"'
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "$(SecProgramText)"
    !insertmacro MUI_DESCRIPTION_TEXT ${SecAutostart} "$(SecAutostartText)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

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
    Call un.EndRunningPanel
    Call un.CheckFilesFree
    ; Only what the installer put there: a folder the user chose may hold
    ; other files, which stay. Delete sets the error flag only for a file
    ; that is there and stays.
    ClearErrors
    !include "${UNFILES_NSH}"
    ${If} ${Errors}
        ; The entry stays, so that the user can uninstall again.
        MessageBox MB_OK|MB_ICONSTOP "$(FilesLeft)" /SD IDOK
        SetErrorLevel 2
        Abort "$(FilesLeft)"
    ${EndIf}
    !include "${UNDIRS_NSH}"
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
