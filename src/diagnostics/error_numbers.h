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
constexpr int UndefinedVariableError = 11;         // a variable that never received a value
constexpr int ArgumentTypeNotAllowedError = 40;    // a typed argument whose type the call does not take
// The arguments of presetscene() against those of its scene().
constexpr int PresetSceneTooFewArgumentsError = 95;
constexpr int PresetSceneFlagTypeError = 96;       // a flag argument that is no b01
constexpr int PresetSceneTooManyArgumentsError = 97;
constexpr int PresetSceneArgumentTypeError = 97;   // shares 97
constexpr int PresetSceneWithoutSceneError = 114;  // shares its number with ShortAddressNameError
// A call without inputs of a function that takes arguments (internal); shares
// its number with PortsEntriesError.
constexpr int CallWithoutInputsError = 107;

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
// The program, ESF export and macro libraries with their includes produce more lines
// or bytes than a run reads; no other error uses it.
constexpr int SourceTooLargeError = 159;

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
// Entries of [FTP] and [RS232] outside what the controller takes.
constexpr int FtpTimeoutError = 99;
constexpr int FtpTelegramsError = 100;
constexpr int BaudRateError = 69;
constexpr int DataBitsError = 70;
constexpr int StopBitsError = 71;
constexpr int ParityError = 72;
constexpr int FlowControlError = 73;
constexpr int AddtoCounterError = 146;             // internal: a code section without its addto count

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

// --- Code generator -----------------------------------------------------------------
constexpr int ParseFailureError = 4;               // a line the grammar does not accept
constexpr int DeclarationExpectedError = 5;        // a statement that is no "x=y"
constexpr int UnknownFunctionError = 6;
constexpr int InvalidMacroCodeError = 6;           // a macro call that yields no statement; shares 6
// A variable that depends on itself; shares its number with UndefinedCatalogError.
constexpr int VariableRecursionError = 7;
// A name missing from the imported addresses; shares its number with
// MalformedImportedAddressError.
constexpr int ImportedAddressUnknownError = 9;
constexpr int UnknownAddressError = 15;            // a group address used that is not known
constexpr int ExpressionTooDeepError = 19;         // a statement nested deeper than the parser and compiler allow
// A statement (after macro expansion) with more operands or text than the
// controller can hold.
constexpr int StatementTooLargeError = 20;
constexpr int DollarNameError = 23;                // a "$" name outside the import
constexpr int PredefinedRedefinedError = 24;       // a predefined name defined again
constexpr int AfterInBranchError = 33;             // after() in a then/else branch
constexpr int VariableDeclaredTwiceError = 35;
constexpr int DelayInBranchError = 46;             // delay() in a then/else branch
constexpr int ForbiddenArgumentError = 48;         // an argument form a bus function does not take
constexpr int ElseDependencyError = 49;            // an else branch that depends on a one-shot event
constexpr int IfStructureError = 51;               // an if without condition or with an empty branch
constexpr int MissingEndifError = 51;              // an if without its "endif"; shares 51
constexpr int SceneDefinedTwiceError = 63;
constexpr int SerialPortTakenError = 67;           // the serial port already taken by the FT1.2 interface
constexpr int EvalInBranchError = 75;              // eval() in a then/else branch
constexpr int ConstantArgumentError = 76;          // a constant argument expected and not given
constexpr int ReservedNameError = 83;              // a reserved name used as a variable
constexpr int NoDependencyError = 88;              // initga inside an expression: it has no result
constexpr int InitGaArgumentError = 88;            // an initga argument that is no known address; shares 88
constexpr int MultiByteInShortStringError = 105;   // shares its number with EmptySignatureError
constexpr int ThenBranchOnlyError = 106;           // shares its number with MissingArgumentTypeError
constexpr int UnknownComparisonError = 108;        // internal; shares its number with IpAddressError
constexpr int UnknownUnaryError = 109;             // internal; shares its number with ByteValueError
constexpr int UnregisteredTargetError = 115;       // internal: an assigned variable that was never registered
constexpr int InputWithoutAddressError = 116;      // internal
constexpr int InternalLineUnparsedError = 119;     // internal: a generated line the grammar does not take whole
constexpr int InternalLineSyntaxError = 120;       // internal: a generated line that fails to compile
constexpr int UnregisteredPredefinedTargetError = 121;  // internal: as 115, while reading the predefined names
constexpr int PredefinedRedefinedInternalError = 121;   // internal: defined twice in the predefined file; shares 121
constexpr int UntaggedNodeError = 127;             // internal: a tree node without a rule tag
constexpr int UnhandledRuleTagError = 125;         // internal: a tree node whose rule tag has no handler
constexpr int UnknownAdditiveError = 128;          // internal
constexpr int MissingKeywordError = 133;           // internal
constexpr int AliasWithoutInputError = 137;        // internal: an alias call without its input
constexpr int InputWithoutAddressObjectError = 140; // internal: an input object without the address it reads
constexpr int NotWithoutOperandError = 137;        // internal: a "not" without its operand; shares 137
constexpr int SecondGateError = 138;               // internal: an object gated twice
constexpr int AddressWithoutAliasError = 141;      // internal

// --- Web interface -------------------------------------------------------------------
constexpr int WebTextTooLongError = 52;            // a text longer than the built-in web interface holds
constexpr int TooManyElementsError = 53;           // more than 60 elements
constexpr int WebArgumentError = 54;               // an argument of a web statement missing or invalid
constexpr int TooFewItemsError = 55;
constexpr int LineNotFirstError = 56;              // a statement that must start its line does not
constexpr int BadLabelError = 57;
constexpr int SoleStatementError = 58;             // more text after a statement that must stand alone
constexpr int TooManyItemsError = 59;
constexpr int TooManyColumnsError = 60;            // more than 10 columns
constexpr int BadValueError = 62;
constexpr int GraphLabelTooLongError = 74;
constexpr int PageBeforeFirstError = 79;           // a page setting before the first page statement
constexpr int DesignUnknownError = 87;
constexpr int MissingLabelError = 98;
constexpr int PasswordChangedError = 101;          // shares its number with MissingEsfColumnError
// More graphs than colours; shares its number with ResultRuleOfArgumentTypeError.
constexpr int ColourError = 113;
constexpr int OverlapError = 117;                  // elements that overlap; shares its number with UnsetKindError
constexpr int SizeInvalidError = 118;              // shares its number with FloatValueError
constexpr int SpanKindUnknownError = 149;          // internal
constexpr int ItemCountPlaceError = 150;           // internal
constexpr int CellOccupiedError = 151;             // internal
constexpr int PlaceKindUnknownError = 152;         // internal
constexpr int SpanMissingError = 155;              // internal
constexpr int PlaceholderMissingError = 156;       // internal
constexpr int NoShifterTagError = 157;             // internal: a shifter icon without its item tag
// The two diagnostics below print no number of their own: like every fault in a
// page block they end the run with exit 4. 157 also names the internal error
// of the shifter icons above.
constexpr int GridRowsExceededError = 157;         // a page reaching below the last row of the grid
constexpr int PageNotFirstError = 158;             // a page statement that does not start its line
