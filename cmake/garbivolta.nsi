; SPDX-FileCopyrightText: 2026 GARBIVOLTA developers
; SPDX-License-Identifier: GPL-2.0-or-later
; The game's installer for Windows, built by scripts/package-windows.sh, which defines VERSION,
; OUTFILE, ICON, SIZE_KB and FILES (install.nsh and uninstall.nsh, written from the deploy
; directory). Per machine (Program Files, HKLM) for an administrator, per user
; (%LOCALAPPDATA%\Programs, HKCU) otherwise; /AllUsers and /CurrentUser choose, /S is silent.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT GARBIVOLTA
!define UNINSTALL_LIST "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_LIST}\${PRODUCT}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR ${PRODUCT}
; A second run installs where the first did, in the key the uninstaller removes anyway.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME InstallLocation
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Cal ser administrador per instal·lar ${PRODUCT}."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Cal ser administrador per instal·lar ${PRODUCT}."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Aquest compte no pot instal·lar ${PRODUCT} per a tots els usuaris de l'ordinador."
!define MULTIUSER_INSTALLMODEPAGE_TEXT_TOP "Per a qui s'instal·la ${PRODUCT}?"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_ALLUSERS "Per a tots els usuaris d'aquest ordinador"
!define MULTIUSER_INSTALLMODEPAGE_TEXT_CURRENTUSER "Només per a mi"
!include MultiUser.nsh
!include MUI2.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\garbivolta.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE Catalan
LangString MULTIUSER_TEXT_INSTALLMODE_TITLE ${LANG_CATALAN} "Tipus d'instal·lació"
LangString MULTIUSER_TEXT_INSTALLMODE_SUBTITLE ${LANG_CATALAN} "Trieu per a qui s'instal·la ${PRODUCT}."

VIProductVersion ${VERSION}.0
VIAddVersionKey /LANG=${LANG_CATALAN} ProductName "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_CATALAN} ProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_CATALAN} FileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_CATALAN} FileDescription "Instal·lador de GARBIVOLTA: el joc d'Orvalleda"
VIAddVersionKey /LANG=${LANG_CATALAN} CompanyName "GARBIVOLTA developers"
VIAddVersionKey /LANG=${LANG_CATALAN} LegalCopyright "Copyright 2026 GARBIVOLTA developers. GPL-2.0-or-later"

; The program is 64-bit: its keys are in the registry's 64-bit view.
Function .onInit
    SetRegView 64
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section
    !include "${FILES}\install.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\garbivolta.exe"
    ; A user's registry may hold no uninstall list yet: the entry says whether it made one.
    ; NSIS can only ask a key for its values and subkeys, which an empty list has none of;
    ; the handles are HKLM's and HKCU's, as 64-bit Windows sign-extends them.
    ${If} $MultiUser.InstallMode == AllUsers
        StrCpy $1 -2147483646
    ${Else}
        StrCpy $1 -2147483647
    ${EndIf}
    System::Call 'advapi32::RegOpenKeyExW(p r1, w "${UNINSTALL_LIST}", i 0, i 0x20119, *p .r2) i .r0'
    ${If} $0 == 0
        System::Call 'advapi32::RegCloseKey(p r2)'
    ${Else}
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" GarbivoltaMadeUninstallList 1
    ${EndIf}
    ; SHCTX is HKLM or HKCU, as MultiUser set the shell's context. The uninstaller is told
    ; which, since an administrator's would otherwise take every install for a machine's.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PRODUCT}: el joc d'Orvalleda"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\garbivolta.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "GARBIVOLTA developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize ${SIZE_KB}
SectionEnd

; What the installer wrote, by name: a folder the user chose that holds other files keeps them.
Section Uninstall
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !include "${FILES}\uninstall.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The per-user programs folder, which the installer may have made, once nothing is left
    ; in it; found as MultiUser found it.
    ${If} $MultiUser.InstallMode == CurrentUser
        GetKnownFolderPath $0 {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}
        StrCmp $0 "" 0 +2
        StrCpy $0 "$LOCALAPPDATA\Programs"
        RMDir "$0"
    ${EndIf}
    ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" GarbivoltaMadeUninstallList
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${If} $0 == 1
        DeleteRegKey /ifempty SHCTX "${UNINSTALL_LIST}"
    ${EndIf}
SectionEnd
