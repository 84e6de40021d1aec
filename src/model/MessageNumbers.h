#pragma once

// Numbers of the interface texts in the message tables (resources/strings/*.txt). Where a text
// exists for both drive lines, the vector line's text follows the standard line's (menu Save
// commands: two further on, since Save As sits between them).

namespace paramorph {

// Menu captions.
inline constexpr int MsgMenuFile = 1;
inline constexpr int MsgMenuOpen = 2;
inline constexpr int MsgMenuSaveStandard = 3;
inline constexpr int MsgMenuSaveAsStandard = 4;
inline constexpr int MsgMenuSaveVector = 5;
inline constexpr int MsgMenuSaveAsVector = 6;
inline constexpr int MsgMenuExit = 7;
inline constexpr int MsgMenuConvert = 8;
inline constexpr int MsgMenuConvertStandard = 9;
inline constexpr int MsgMenuConvertVector = 10;
inline constexpr int MsgMenuAcceptDefaultsStandard = 11;
inline constexpr int MsgMenuAcceptDefaultsVector = 12;
inline constexpr int MsgMenuDeleteTargetStandard = 13;
inline constexpr int MsgMenuDeleteTargetVector = 14;
inline constexpr int MsgMenuView = 15;
inline constexpr int MsgMenuTargetOnlyStandard = 16;
inline constexpr int MsgMenuTargetOnlyVector = 17;
inline constexpr int MsgMenuOptions = 18;
inline constexpr int MsgMenuLanguage = 19;
inline constexpr int MsgMenuHelp = 20;
inline constexpr int MsgMenuDriveInfo = 21;
inline constexpr int MsgMenuAbout = 22;
inline constexpr int MsgMenuShowLog = 23;
inline constexpr int MsgMenuStartTessaro = 24;

// Messages; |1 in a text stands for the value passed with it.
inline constexpr int MsgUnexpectedParameter = 50;
inline constexpr int MsgNoToolInstalled = 51;
// Device folders missing: both tools, only Tessaro, only Omnivo; the vector line's three
// texts follow at 55 to 57.
inline constexpr int MsgStandardNotInstalled = 52;
inline constexpr int MsgStandardNotInstalledTessaro = 53;
inline constexpr int MsgStandardNotInstalledOmnivo = 54;
inline constexpr int MsgVectorNotInstalled = 55;
inline constexpr int MsgVectorNotInstalledTessaro = 56;
inline constexpr int MsgVectorNotInstalledOmnivo = 57;
inline constexpr int MsgSourceFileEmpty = 58;
inline constexpr int MsgNotKorvel3File = 59;
inline constexpr int MsgR112NotFound = 60;
inline constexpr int MsgUnknownDriveType = 61;
inline constexpr int MsgCannotOpenFile = 62;
inline constexpr int MsgNoInputPossible = 63;
inline constexpr int MsgVectorNotSupported = 64;

// Grid captions and column headings.
inline constexpr int MsgSourceGridStandard = 150;
inline constexpr int MsgSourceGridVector = 151;
inline constexpr int MsgTargetGridStandard = 152;
inline constexpr int MsgTargetGridVector = 153;
inline constexpr int MsgColumnNumber = 154;
inline constexpr int MsgColumnIndex = 155;
inline constexpr int MsgColumnValue = 156;
inline constexpr int MsgColumnUnit = 157;
inline constexpr int MsgColumnDefault = 158;
inline constexpr int MsgColumnName = 159;
inline constexpr int MsgColumnIndexText = 160;
inline constexpr int MsgWindowCaptionStandard = 170;
inline constexpr int MsgWindowCaptionVector = 171;

// Conversion log.
inline constexpr int MsgLogMarkerConverted = 200;
inline constexpr int MsgLogMarkerDefault = 201;
inline constexpr int MsgLogMarkerNotConverted = 202;
inline constexpr int MsgLogMarkerUserInput = 203;
inline constexpr int MsgLogTitleStandard = 210;
inline constexpr int MsgLogTitleVector = 211;
inline constexpr int MsgLogConversionDate = 212;
inline constexpr int MsgLogSource = 213;
inline constexpr int MsgLogSourceFileHeader = 214;
inline constexpr int MsgLogTarget = 215;
// The log's third line: "|1" the checksum of the target file, "|2" its length in bytes.
inline constexpr int MsgLogTargetStamp = 1285;
// "|1" a target file, "|2" its log: the two come from different saves.
inline constexpr int MsgLogMismatch = 1286;

// Dialogs.
inline constexpr int MsgDriveInfoTitle = 260;
inline constexpr int MsgAboutTitle = 280;
inline constexpr int MsgAboutVersion = 281;
inline constexpr int MsgCopyright = 282;
inline constexpr int MsgChooseSourceVersion = 300;
inline constexpr int MsgChooseTargetVersionStandard = 320;
inline constexpr int MsgChooseTargetVersionVector = 321;
inline constexpr int MsgCurrentValue = 340;
inline constexpr int MsgNewValue = 341;
inline constexpr int MsgLowerLimit = 342;
inline constexpr int MsgUpperLimit = 343;
inline constexpr int MsgFaultCause = 344;
inline constexpr int MsgBinector = 360;
inline constexpr int MsgBinectorBitNumber = 361;
inline constexpr int MsgBinectorNumber = 362;
inline constexpr int MsgConnector = 380;
inline constexpr int MsgConnectorIndex = 381;
inline constexpr int MsgConnectorNumber = 382;
inline constexpr int MsgEnumCurrentValue = 420;
inline constexpr int MsgEnumNewValue = 421;
inline constexpr int MsgChooseLanguage = 440;

// Buttons.
inline constexpr int MsgOk = 900;
inline constexpr int MsgCancel = 901;
inline constexpr int MsgAccept = 902;
inline constexpr int MsgClose = 903;

// Unsaved changes and the Edit menu.
inline constexpr int MsgUnsavedChanges = 1000;
inline constexpr int MsgSaveButton = 1001;
inline constexpr int MsgDiscardButton = 1002;
inline constexpr int MsgCancelButton = 1003;
inline constexpr int MsgEditMenu = 1004;
inline constexpr int MsgUndo = 1005;
inline constexpr int MsgRedo = 1006;

// Review of a conversion: the Not Carried Over list and its heading in the log, the check
// before a save (|1 problems; its buttons), the View menu's items and the problem count.
inline constexpr int MsgNotCarriedOverHeading = 1100;
inline constexpr int MsgPreSaveProblems = 1111;
inline constexpr int MsgReviewButton = 1112;
inline constexpr int MsgSaveAnywayButton = 1113;
inline constexpr int MsgAttentionOnly = 1114;
inline constexpr int MsgNextProblem = 1115;
inline constexpr int MsgPreviousProblem = 1116;
inline constexpr int MsgNotCarriedOverMenu = 1119;
inline constexpr int MsgProblemCount = 1120;
inline constexpr int MsgFindPrompt = 1121;
inline constexpr int MsgNotCarriedOverIntro = 1125;
inline constexpr int MsgNoneListed = 1126;
inline constexpr int MsgAndMore = 1127;
inline constexpr int MsgNoProblems = 1138;
// Texts of the windows: the value editors, the source and binector/connector lists, the
// status bar, the log window, the rounding notice of the value editor.
inline constexpr int MsgValueAboveMax = 1050;
inline constexpr int MsgValueBelowMin = 1051;
inline constexpr int MsgInputFaulty = 1052;
inline constexpr int MsgConnectorsSuffix = 1053;
inline constexpr int MsgBinectorsSuffix = 1054;
inline constexpr int MsgListColumnNumber = 1055;
inline constexpr int MsgListColumnName = 1056;
inline constexpr int MsgListColumnNo = 1057;
inline constexpr int MsgStatusSource = 1060;
inline constexpr int MsgStatusTarget = 1061;
inline constexpr int MsgStatusNotSaved = 1062;
inline constexpr int MsgStatusConverted = 1063;
inline constexpr int MsgStatusWaiting = 1064;
inline constexpr int MsgStatusEntered = 1065;
inline constexpr int MsgStatusDefaults = 1066;
inline constexpr int MsgStatusReadOnly = 1067;
inline constexpr int MsgStatusSavedTo = 1068;
inline constexpr int MsgLogWindowTitle = 1070;
inline constexpr int MsgLogUnreadable = 1071;
inline constexpr int MsgRoundedDecimals = 1072;
inline constexpr int MsgRoundedWhole = 1073;

// What a load found damaged in the description files: one message per kind of damage, in the
// order of DamageKind (description/DescriptionDamage.h).
inline constexpr int kMessageFirstDamage = 1290;
inline constexpr int kMessageLastDamage = 1299;

// The status of a target value in words, in the order of its status code (ParType 0 to 5).
inline constexpr int MsgStatusWords[] = {1132, 1128, 1129, 1130, 1131, 1133};

// Find, in the main window and the log window; |1 is the text looked for.
inline constexpr int MsgFind = 1117;
inline constexpr int MsgFindNext = 1122;
inline constexpr int MsgFindPrevious = 1123;
inline constexpr int MsgNothingFound = 1124;

// Rule messages in the interface language: the illegal setting of a parameter |1, then the
// fixed texts (see RecogniseStoredMessage), and where a translated text came from.
inline constexpr int MsgRuleIllegalSetting = 1140;
inline constexpr int MsgStoredAs = 1147;

// The colour legend: its menu item, its title, its lines.
inline constexpr int MsgLegendMenu = 1148;
inline constexpr int MsgLegendTitle = 1149;
inline constexpr int MsgLegendFirstLine = 1150;
inline constexpr int MsgLegendLastLine = 1164;

// No program is set up to open the file |1.
inline constexpr int MsgNoProgramForFile = 1165;
// How many source values are not carried over (|1).
inline constexpr int MsgNotCarriedOverCount = 1166;

// --- DNL files, compare and review

// The value pass over a source file (files/SourceDnlFile.h), one report line each; |1 the file,
// |2 the line.
inline constexpr int kMessageBadSourceValue = 1250;  // |3 the value, |4 the parameter
inline constexpr int kMessageKeyGivenTwice = 1251;   // |3 the parameter, |4 the earlier line
inline constexpr int kMessageAtLine = 1252;          // |3 a message about the line
inline constexpr int kMessageMoreLines = 1253;       // |1 how many lines more (no file, no line)
inline constexpr int kMessageUnreadableLine = 1261;
inline constexpr int kMessageMissingParameters = 1262;  // |2 how many, |3 which (no line)
inline constexpr int kMessageValueTooWide = 1263;       // |3 the value, |4 the parameter

// Saving a target file and its log (files/TargetFileSaver.h).
// |1: the file (the target or its log) that a save would put over the source file.
inline constexpr int kMessageSameAsSource = 1300;
// |1: the log and the reason. The log could not be saved; the earlier files are unchanged.
inline constexpr int kMessageNothingSaved = 1301;
// |1: the log and the reason, then why the earlier target could not be put back. The target
// was saved, its log was not.
inline constexpr int kMessageOnlyTargetSaved = 1302;
// |1: the target. Another save into its folder did not finish in time: nothing is saved.
inline constexpr int kMessageSaveGoingOn = 1287;
// |1: the target, |2: the log. They came from different saves; this save wrote both anew.
inline constexpr int kMessageMismatchReplaced = 1288;

// Why a target value needs attention (ProblemReason in app/Review.h), one text per reason.
inline constexpr int MsgReasonNotConverted = 1101;
inline constexpr int MsgReasonMessage = 1102;
inline constexpr int MsgReasonLimits = 1103;
inline constexpr int MsgReasonEnumeration = 1104;
inline constexpr int MsgReasonBits = 1105;
inline constexpr int MsgReasonReference = 1106;
inline constexpr int MsgReasonBadSourceValue = 1107;
inline constexpr int MsgReasonUnknownParameter = 1108;
inline constexpr int MsgReasonDuplicateKey = 1109;
inline constexpr int MsgReasonUnreadableLine = 1110;
inline constexpr int MsgReasonValueTooWide = 1270;
inline constexpr int MsgReasonMissingParameter = 1271;
inline constexpr int MsgReasonIncompleteLine = 1272;
inline constexpr int MsgReasonDamagedDescription = 1273;
inline constexpr int MsgReasonLogMismatch = 1274;

// Messages of the compare function (app/DnlCompare.h); |1 .. |4 are replaced.
namespace compare_messages {
inline constexpr int CannotOpen = 1200;
inline constexpr int Empty = 1201;
inline constexpr int NotParameterLine = 1202;
inline constexpr int NoParameters = 1203;
inline constexpr int NotKorvel = 1204;
inline constexpr int DuplicateKey = 1205;
inline constexpr int OtherGeneration = 1206;
inline constexpr int VersionNotInstalled = 1207;
inline constexpr int NoDescription = 1208;
inline constexpr int MenuCompare = 1210;
inline constexpr int WindowTitle = 1211;
inline constexpr int ColumnKey = 1212;
inline constexpr int ColumnName = 1213;
inline constexpr int ColumnHere = 1214;
inline constexpr int ColumnThere = 1215;
inline constexpr int ColumnUnit = 1216;
inline constexpr int DifferencesOnly = 1217;
inline constexpr int KindChanged = 1218;
inline constexpr int KindOnlyHere = 1219;
inline constexpr int KindOnlyThere = 1220;
inline constexpr int Copy = 1221;
inline constexpr int StatusCounts = 1222;
inline constexpr int HeaderLine = 1223;
inline constexpr int Close = 1224;
inline constexpr int HeadingChanged = 1230;
inline constexpr int HeadingOnlyIn = 1231;
inline constexpr int HeadingHeader = 1232;
inline constexpr int HeadingEqual = 1233;
inline constexpr int NoDifferences = 1234;
inline constexpr int CountsLine = 1235;
inline constexpr int Bits = 1236;
inline constexpr int ValueTooWide = 1280;
}  // namespace compare_messages

// --- decisions for sister drives (app/Decisions.h, ui/decisions/DecisionCommands)

// The note of a record that took its value from a decisions file, |1 the file's name; the step
// of the history that applied a file's decisions, |1 the same.
inline constexpr int MsgDecisionNote = 1400;
inline constexpr int MsgDecisionsStep = 1401;
// A decision that was not applied (after the parameter; the reason follows).
inline constexpr int MsgDecisionRefused = 1402;
// File > Save Decisions...; the decisions (|2 how many) were saved to |1; they could not be
// saved (|1 why, naming the file); the target holds no decisions.
inline constexpr int MsgSaveDecisionsMenu = 1403;
inline constexpr int MsgDecisionsSaved = 1404;
inline constexpr int MsgDecisionsNotSaved = 1405;
inline constexpr int MsgNoDecisions = 1406;

// --- command line, installation and batch conversion

// Added to messages 52 to 57: what the registry gave and which folder was tried ("|1 gives
// |2 = "|3"; the folder |4 does not exist."), and how to name another installation.
inline constexpr int kMessageRegistryFolderMissing = 1254;
inline constexpr int kMessageHowToNameInstallation = 1255;

// The word before each line of a target value that needs attention ("Warning").
inline constexpr int kMessageWarning = 1134;
// A target whose parameters have problems is not written when problems refuse it (--strict).
inline constexpr int kMessageNotWrittenForProblems = 1135;
// A checked file without problems.
inline constexpr int kMessageCheckClean = 1136;
// "|1 is a file of a KORVEL 3 drive; check examines KORVEL 4 files. ..."
inline constexpr int kMessageCheckGeneration3 = 1139;

// Refusals of a target or log that would replace a source or another target of a batch: "the
// target file |1 would replace this source file", "... the source file |2", "the log file |1
// would replace the source file |2", "the file |1 is already written for |2", and around each
// "|1; the source is not converted."
inline constexpr int kMessageTargetReplacesThisSource = 1256;
inline constexpr int kMessageTargetReplacesSource = 1257;
inline constexpr int kMessageLogReplacesSource = 1258;
inline constexpr int kMessageAlreadyWritten = 1259;
inline constexpr int kMessageNotConverted = 1260;

// --- conversion report (a plant's or one drive's: HTML, CSV, PDF)
namespace report_messages {
inline constexpr int Title = 1450;          // "Conversion report"
inline constexpr int Created = 1451;        // "Created |1"
inline constexpr int DecisionsFile = 1452;  // "Decisions file: |1"
inline constexpr int Drives = 1453;         // the summary's counts: drives, saved, attention,
inline constexpr int Saved = 1454;          // refused or not saved
inline constexpr int NeedAttention = 1455;
inline constexpr int RefusedOrNotSaved = 1456;
inline constexpr int ChartTitle = 1457;
inline constexpr int SourceFile = 1458;  // the facts of a drive
inline constexpr int TargetFile = 1459;
inline constexpr int LogFile = 1460;
inline constexpr int Plant = 1461;
inline constexpr int DriveType = 1462;
inline constexpr int FirmwareVersion = 1463;
inline constexpr int SourceDescriptions = 1464;
inline constexpr int TargetDescriptions = 1465;
inline constexpr int Result = 1466;
inline constexpr int NeededAttention = 1467;  // heading of the decided parameters
inline constexpr int DecidedBy = 1468;
// Who decided, in the order of DecidedBy: still waiting, the engineer, the decisions file,
// defaults accepted.
inline constexpr int DecidedByWords[] = {1472, 1469, 1470, 1471};
inline constexpr int DecisionResults = 1473;
// A decision's outcome in the order of DecisionOutcome: applied, not needed, refused.
inline constexpr int DecisionOutcomeWords[] = {1474, 1475, 1476};
inline constexpr int Reason = 1477;
inline constexpr int Messages = 1478;
// What became of a source, in the order of BatchOutcome: saved, refused (target name), not
// converted, not saved (needs attention), not saved.
inline constexpr int OutcomeWords[] = {1479, 1480, 1481, 1482, 1483};
inline constexpr int Parameter = 1484;
inline constexpr int Value = 1485;
inline constexpr int DecisionsApplied = 1486;  // CSV columns
inline constexpr int DecisionsRefused = 1487;
inline constexpr int ExportMenu = 1488;  // File > Export Report... and its two file types
inline constexpr int HtmlFilter = 1489;
inline constexpr int PdfFilter = 1490;
inline constexpr int NotWritten = 1491;         // "The report |1 could not be written: |2"
inline constexpr int ReplacesBatchFile = 1492;  // "The report |1 would replace |2, ..."
inline constexpr int Total = 1493;
inline constexpr int DriveOf = 1494;    // "Drive |1 of |2"
inline constexpr int NoDrive = 1495;    // Export Report without a source file
inline constexpr int CsvFilter = 1496;  // the plant report's third file type
}  // namespace report_messages

// --- the plant window: converting the drives of a plant in one go

namespace plant_messages {
inline constexpr int MenuConvertPlant = 1500;
inline constexpr int WindowTitle = 1501;
inline constexpr int AddFiles = 1502;
inline constexpr int AddFolder = 1503;
inline constexpr int Remove = 1504;
inline constexpr int SourceFiles = 1505;
inline constexpr int OutputFolder = 1506;
inline constexpr int Browse = 1507;
inline constexpr int AcceptDefaults = 1508;
inline constexpr int Strict = 1509;
inline constexpr int DecisionsFile = 1510;
inline constexpr int ChooseDecisions = 1511;
inline constexpr int Convert = 1512;
inline constexpr int NoSources = 1513;
inline constexpr int NoOutputFolder = 1514;
inline constexpr int Converting = 1515;
inline constexpr int AttentionOnly = 1516;
inline constexpr int OpenDrive = 1517;
inline constexpr int ApplyDecisions = 1518;
inline constexpr int ExportReport = 1519;
inline constexpr int ColumnSource = 1520;
inline constexpr int ColumnPlant = 1521;
inline constexpr int ColumnDriveType = 1522;
inline constexpr int ColumnVersion = 1523;
inline constexpr int ColumnResult = 1524;
inline constexpr int ColumnConverted = 1525;
inline constexpr int ColumnEntered = 1526;
inline constexpr int ColumnDefaults = 1527;
inline constexpr int ColumnWaiting = 1528;
inline constexpr int ColumnProblems = 1529;
inline constexpr int ColumnNotCarriedOver = 1530;
inline constexpr int ColumnReason = 1531;
inline constexpr int ResultSaved = 1532;
inline constexpr int ResultNeedsAttention = 1533;
inline constexpr int ResultRefused = 1534;
inline constexpr int ResultNotSaved = 1535;
inline constexpr int Summary = 1536;
inline constexpr int Stopped = 1537;
inline constexpr int CannotStart = 1538;
inline constexpr int ChooseSourceFolder = 1539;
inline constexpr int ChooseOutputFolder = 1540;
inline constexpr int NoDnlFiles = 1541;
inline constexpr int ChooseDrive = 1542;
inline constexpr int Ready = 1543;
}  // namespace plant_messages

}  // namespace paramorph
