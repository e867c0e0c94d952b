; The Windows installer, made by make_windows_installer.cmake, which defines
; NAME, VENDOR, VERSION, MODULE_NAME, HOMEPAGE, COPYRIGHT, LICENCE, FILES (the
; Install_ and Remove_ macros of each part), OUTFILE and, when there is a CLAP
; module, CLAP_FILE.
;   setup.exe      asks, with a licence page and a choice of parts
;   setup.exe /S   installs the parts ticked below without a word
;   /32BIT=FILE    the 32-bit plug-in as the single file in place of the
;                  bundle (/32BIT=NONE: neither), also with /S
; The uninstaller is registered under Add/Remove Programs.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include MUI2.nsh
!include x64.nsh
!include ${FILES}

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define UNINSTALLER "Uninstall ${NAME}.exe"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${VENDOR} ${NAME} ${VERSION}"
VIProductVersion ${VERSION}
VIAddVersionKey ProductName "${NAME}"
VIAddVersionKey CompanyName "${VENDOR}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${NAME} ${VERSION} installer"
VIAddVersionKey LegalCopyright "Copyright ${COPYRIGHT}"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_COMPONENTSPAGE_TEXT_TOP "The 32-bit plug-in goes in either as a bundle or as a single file: both are named ${MODULE_NAME}.vst3, so only one of them fits in the folder. Hosts that know bundles load either; older 32-bit hosts load only the single file."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

Section "VST 3 for 64-bit hosts" SecVst64
  !insertmacro Install_vst3_64
SectionEnd

SectionGroup /e "VST 3 for 32-bit hosts"
  Section "As a bundle" SecVst32Bundle
    ; A single file of the same name from an earlier choice would be in its way.
    !insertmacro Remove_vst3_32_file
    !insertmacro Install_vst3_32_bundle
  SectionEnd
  Section /o "As a single file, for older hosts" SecVst32File
    !insertmacro Remove_vst3_32_bundle
    !insertmacro Install_vst3_32_file
  SectionEnd
SectionGroupEnd

!ifdef CLAP_FILE
Section "CLAP for 64-bit hosts" SecClap
  !insertmacro Install_clap
SectionEnd
!endif

Section "-Uninstaller"
  SetOutPath "$INSTDIR"
  File "/oname=LICENCE.txt" "${LICENCE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${VENDOR}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" URLInfoAbout "${HOMEPAGE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVst64} "The bundle in $COMMONFILES64\VST3, for 64-bit hosts."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVst32Bundle} "The bundle in $COMMONFILES32\VST3, for 32-bit hosts."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVst32File} "The single file in $COMMONFILES32\VST3, for 32-bit hosts that load only a file."
!ifdef CLAP_FILE
  !insertmacro MUI_DESCRIPTION_TEXT ${SecClap} "${CLAP_FILE} in $COMMONFILES64\CLAP, for CLAP hosts."
!endif
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Var chosen32

Function .onInit
  StrCpy $chosen32 ${SecVst32Bundle}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/32BIT=" $1
  ${IfNot} ${Errors}
    ${If} $1 == "FILE"
      !insertmacro UnselectSection ${SecVst32Bundle}
      !insertmacro SelectSection ${SecVst32File}
      StrCpy $chosen32 ${SecVst32File}
    ${ElseIf} $1 == "NONE"
      !insertmacro UnselectSection ${SecVst32Bundle}
    ${ElseIf} $1 != "BUNDLE"
      MessageBox MB_ICONSTOP "/32BIT= takes BUNDLE, FILE or NONE, not $1." /SD IDOK
      Abort
    ${EndIf}
  ${EndIf}
  ${If} ${RunningX64}
    SetRegView 64
    StrCpy $INSTDIR "$PROGRAMFILES64\${NAME}"
  ${Else}
    ; 32-bit Windows runs no 64-bit plug-in.
    StrCpy $INSTDIR "$PROGRAMFILES\${NAME}"
    SectionSetFlags ${SecVst64} ${SF_RO}
!ifdef CLAP_FILE
    SectionSetFlags ${SecClap} ${SF_RO}
!endif
  ${EndIf}
FunctionEnd

; The two forms of the 32-bit plug-in exclude each other: the one ticked last
; stays. Neither is fine too.
Function .onSelChange
  ${If} ${SectionIsSelected} ${SecVst32Bundle}
  ${AndIf} ${SectionIsSelected} ${SecVst32File}
    !insertmacro UnselectSection $chosen32
  ${EndIf}
  ${If} ${SectionIsSelected} ${SecVst32File}
    StrCpy $chosen32 ${SecVst32File}
  ${Else}
    StrCpy $chosen32 ${SecVst32Bundle}
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro Remove_vst3_64
  !insertmacro Remove_vst3_32_bundle
  !insertmacro Remove_vst3_32_file
!ifdef CLAP_FILE
  !insertmacro Remove_clap
!endif
  Delete "$INSTDIR\LICENCE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
