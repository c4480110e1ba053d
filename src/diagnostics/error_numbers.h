// The error numbers of the compiler: the exit code of the run and the "EC:" or
// "ID:" number printed with the message. Users and the editor know the errors by
// these numbers, so a number never changes. A few numbers are shared by two
// errors; each use has its own name.
#pragma once

// --- Files and the message catalogue -----------------------------------------
constexpr int FileNotFoundError = 2;               // an input file that cannot be read
constexpr int UndefinedCatalogError = 7;           // a message catalogue id outside the table
constexpr int FileNotCreatableError = 8;           // an output file that cannot be created or written
constexpr int ConsoleNotWritableError = 8;         // the redirected console cannot be written
constexpr int NulInFileNameError = 26;             // an output name with a NUL character
constexpr int IncludeDepthError = 36;              // #include nested deeper than the limit
constexpr int OutputOverInputError = 37;           // an output file that is also an input

// --- ESF import and group addresses --------------------------------------------
constexpr int DuplicateImportedAddressError = 3;   // an address twice in the ESF export
constexpr int MalformedImportedAddressError = 9;   // an address part missing or out of range
constexpr int MissingEsfColumnError = 101;         // an export line with a column missing
constexpr int ShortAddressNameError = 114;         // a quoted address name without text (internal)

// --- Types and values -------------------------------------------------------------
constexpr int WrongArgumentCountError = 10;        // a call with the wrong number of arguments
constexpr int WrongTypeError = 12;                 // a type that conflicts with a settled one
constexpr int TypeClassError = 13;                 // a type outside the class an operation takes
constexpr int UnequalArgumentTypesError = 14;      // arguments that must share one type do not
constexpr int ValueTooLargeError = 16;
constexpr int ValueTooSmallError = 17;
constexpr int InvalidDataTypeError = 18;           // a type name or argument form that is no type
constexpr int NoReturnValueError = 28;             // a value wanted of a function that returns none
constexpr int UntypedOperandError = 30;            // a type that could not be found
constexpr int StringTooLongError = 34;

// --- Options ------------------------------------------------------------------
constexpr int LibraryExceptionError = 21;          // a standard-library exception that got out
constexpr int OutputFileMissingError = 22;         // no controller file named
constexpr int LocationArgumentsError = 25;         // -l without its two values
constexpr int SortColumnError = 27;                // an address-table column out of range
constexpr int InterfaceAddressError = 61;          // -f without a dotted quad or "GM"

// --- Preprocessor ---------------------------------------------------------------
constexpr int DirectiveError = 31;                 // a malformed # directive
constexpr int BraceNotClosedError = 65;
constexpr int TooManyBracesClosedError = 64;
constexpr int IncludeCycleError = 84;
constexpr int OlderVersionError = 89;              // #break_if_older_version: bad or newer version
constexpr int EndifWithoutIfdefError = 90;
constexpr int EndifMissingError = 93;

// --- Macros -----------------------------------------------------------------------
constexpr int MacroHeaderError = 42;               // macro name or "(" missing, ":end" missing
constexpr int MacroArgumentCountError = 43;
constexpr int MacroNotDefinedError = 44;
constexpr int DuplicateMacroError = 45;
constexpr int MacroArgumentSeparatorError = 50;
constexpr int MacroRecursionError = 80;            // no other error uses it
constexpr int MacroLocalVariableError = 81;
constexpr int MacroLocalVariableOverlapError = 82;
constexpr int MacroBodyLineError = 131;            // internal
constexpr int MacroLineOriginError = 132;          // internal

// --- Sections and configuration ----------------------------------------------------
constexpr int LocationNumberError = 38;
constexpr int LocationSecondNumberError = 39;
constexpr int VantoSectionMissingError = 41;
constexpr int PerformanceEntriesError = 77;
constexpr int ReturnAfterVantoHeaderError = 85;
constexpr int UnknownInitGaAddressError = 86;
constexpr int NtpError = 92;
constexpr int DuplicateSectionError = 94;
constexpr int PortsEntriesError = 107;
constexpr int AddtoCounterError = 146;             // internal

// --- ModBus -----------------------------------------------------------------------
constexpr int IpAddressError = 108;
constexpr int ByteValueError = 109;
constexpr int RealValueError = 110;
constexpr int GroupAddressExpectedError = 111;
constexpr int MalformedModBusAddressError = 112;
constexpr int ShortAddressTokenError = 147;        // a [ModBusTCP] address token too short
constexpr int ModBusCountError = 148;              // internal

// --- Output -------------------------------------------------------------------------
constexpr int TooManyObjectsError = 29;
constexpr int MissingIndexError = 102;             // internal
constexpr int DuplicateAddressDefinitionError = 103;
constexpr int AmbiguousAddressTypeError = 104;
constexpr int UnsetKindError = 117;                // internal
constexpr int FloatValueError = 118;               // internal
constexpr int MalformedDefinitionError = 122;      // internal
constexpr int NoSortColumnError = 123;             // internal
constexpr int ShortStringNameError = 129;          // internal
constexpr int UsageCategoryError = 144;            // internal
constexpr int PadWidthError = 145;                 // internal

// --- Internal errors of the tables ---------------------------------------------------
constexpr int MissingResultRuleError = 104;        // shares its number with AmbiguousAddressTypeError
constexpr int EmptySignatureError = 105;
constexpr int MissingArgumentTypeError = 106;
constexpr int ResultRuleOfResultTypeError = 110;   // shares its number with RealValueError
constexpr int EmptyTypeListError = 110;            // shares its number with RealValueError
constexpr int ParseBitLenError = 111;              // shares its number with GroupAddressExpectedError
constexpr int ParseCalcTypeError = 112;            // shares its number with MalformedModBusAddressError
constexpr int ResultRuleOfArgumentTypeError = 113;
constexpr int SignatureWithoutPositionError = 124;
constexpr int CatalogFillError = 134;
