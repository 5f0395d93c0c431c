#pragma once
// Description files: how the table of an analytic directory or of a document
// kind is shown in a grid, edited in a record editor, printed and turned into
// transactions. The directory window and the document window both read them.
//
// Format. A text file in Windows-1251, lines ending in CR LF (a bare LF is
// taken too). Empty lines and lines that begin with "/" are comments. The
// first character of a line chooses its kind and the rest is its argument;
// lines beginning with "%" are keywords, matched case-sensitively at the
// start of the line, the longest keyword first ("%FONTSIZE" before "%FONT",
// "%DOUBLE+" before "%DOUBLE", "WC" before "W"). A blank may stand between a
// keyword and its argument; after %CLASSIFIER, %CHILDBASE, %TOVLABELS,
// %MAKETRAN, %AUTOTRAN and %AUTOSAVETRAN exactly one separator character is
// skipped, whatever it is. Arguments split at commas (a few at ";"), each
// part trimmed; there is no quoting, so no part can hold the separator (the
// one exception: the formula of an "F" grid column may hold commas, since
// its type stands last).
//
//   R caption,width,align,field,type      grid column (align ">" right,
//                                         "-" centred, else left; type C)
//   F,width,height                        size of the record editor
//   <kind>,left,top,width[,height],name[,type],...   an editor control;
//                                         kinds A B D E V J L N X, see
//                                         ControlDef
//   C colour   W width,height   WC width   M count   Q a,b,c
//   S caption,c1..c4   G caption,field,decoding   P form
//   O control,action   O*,action   T parts   H caption;flags;...   I ...
//   %DOUBLE %DOUBLE+ %DOUBLE- %CODING %CLASSIFIER %CHILDBASE %IMPORTFILE
//   %UNIQUE %NUMFIELD %BAN %SELMODE %EXTERNAL %TOVCODES %TOVLABELS %CB
//   %RESULT %FONTSIZE %FONT %FONTAUTO %MAKETRAN %MAKETRANF %AUTOTRAN
//   %AUTOSAVETRAN %CREATE
//
// Faults. A bad number after %FONTSIZE or an empty %FONT name is an error
// that the editor shows with the line. Any other line that cannot be read
// (a malformed number, too few parts, an unknown kind, a line beyond a
// limit) has no effect; it is kept as an ignored issue with its line number,
// so that a checker can list it, but the windows stay silent about it as
// users' description files have always relied on.
//
// Names of tables in these lines (an embedded list, a classifier, a
// subordinate table) are kept as written, templates with "|M", "|Y" and
// "|S" included; they are expanded with ExpandName when a table is opened.
// Texts are UTF-8 once parsed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"

namespace srw {

enum class ColumnAlign { Left = 0, Right = 1, Centre = 2 };

// One column of the grid. The grid always has one more, hidden, column with
// the record number; it is not listed here.
struct ColDef {
    // Field name in upper case; for type 'F' the template expression as
    // written (X(n) the number, @X(n) the text of column n of the row);
    // "%SELECT" is the marking column of a document list.
    std::string field;
    std::string caption;
    int width = 0;  // pixels
    ColumnAlign align = ColumnAlign::Left;
    // 'C', 'N' or another letter: trimmed text; 'P' untrimmed text; 'D' a
    // compact date shown DD-MM-YYYY; 'X' a binary double, two decimals;
    // 'F' a formula; 'U' supplied by the host window.
    char type = 'C';

    bool IsSelectColumn() const { return field == "%SELECT"; }
};

enum class ControlKind : char {
    Button = 'A',        // action button
    List = 'B',          // drop-down list
    Picture = 'D',
    Edit = 'E',          // edit field (a date box for dates)
    HintEdit = 'V',      // edit field that also shows its hint
    Check = 'J',
    Label = 'L',
    Memo = 'N',
    EmbeddedList = 'X',  // a document list inside the record
};

enum class ControlDataType { Text = 1, Number = 2, Date = 3, Binary = 4, Integer = 5 };

// What the editor fills in by itself in a new record.
enum class AutoFill { None = 0, Number, Date, Day, Month, Year, MonthName, DefaultValue };

enum class ButtonRole { Plain, Directory, Run, GoodsImport, GoodsImportNoUpdate };

struct ListItem {
    bool fromDirectory = false;  // the names of every object of a directory
    std::string text;            // the item, or the code of that directory
};

struct ControlDef {
    ControlKind kind = ControlKind::Edit;
    bool bold = false, italic = false, underline = false;
    int left = 0, top = 0, width = 0, height = 0;
    // The field the control edits; for labels "L" left "_" top, for buttons
    // the name of the line or a name made up from the position.
    std::string name;
    std::string caption;  // buttons, check boxes, labels
    ControlDataType dataType = ControlDataType::Text;
    std::string hint;
    AutoFill autoFill = AutoFill::None;
    std::string defaultValue;  // AutoFill::DefaultValue

    // Buttons.
    ButtonRole role = ButtonRole::Plain;
    std::string directoryCode;  // ButtonRole::Directory

    // Drop-down lists.
    std::vector<ListItem> items;
    bool distinctValues = false;  // "@": the field's values in the table; editable
    bool oneCharacter = false;    // "!"

    // Pictures: a file, or a hint with the flags.
    std::string picture;
    bool autoSize = false, stretch = false;

    // Embedded document lists.
    std::string descriptionFile, tableFile;

    bool Visible() const { return width > 0; }
    // "name=value", as the editor remembers a default value.
    std::string DefaultAssignment() const { return name + "=" + defaultValue; }
};

struct SearchArea {
    std::string caption;
    std::vector<int> columns;  // 1-based, at most four
};

struct Grouping {
    std::string caption;
    int field = 0;
    std::string decoding;
};

struct LeaveAction {
    std::string control;
    std::string action;
};

// The export command of a record ("H" lines, parts split at ";").
struct ExportCommand {
    std::vector<std::string> parts;   // caption; flags; ...
    std::vector<std::string> second;  // the second "H" line, kept with it

    bool Present() const { return !parts.empty(); }
    std::string Caption() const { return parts.empty() ? std::string() : parts[0]; }
    // Flags "?L": an exported record may no longer be changed or deleted,
    // except in service mode.
    bool LocksExported() const { return parts.size() > 1 && parts[1].size() > 1 && parts[1][1] == 'L'; }
};

struct TableLink {
    std::string file;   // as written; a name without folder lies beside the directory's table
    std::string field;  // the class field of the record, or the key field
};

struct UniqueRule {
    std::string field;
    std::string second;  // defaults to the first
};

// Who may do one kind of change to document records.
struct BanRule {
    bool everyone = true;
    std::vector<std::string> operators;
    bool Allows(std::string_view operatorCode) const;
};

enum class TwoCopies { Off, Checked, Offered };

enum class AutoTranKind { MakeTran, MakeTranF, AutoTran, AutoSaveTran };

struct AutoTranLine {
    AutoTranKind kind;
    std::string argument;
};

struct CreateField {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

// A description, as read. Defaults are those of a file without the line.
struct DirectoryDescription {
    std::vector<ColDef> columns;  // empty: one default column (GridColumns)
    std::vector<ControlDef> controls;
    int editorWidth = 0, editorHeight = 0;
    bool hasBinaryNumbers = false;  // some control has data type X
    std::optional<long long> panelColor;
    int windowWidth = 0, windowHeight = 0;  // 0: the saved or default size
    int classifierWidth = 169;
    int maxRecords = 300;
    // 1-based columns of the "Q" line; 0 when not given.
    int sortColumn = 0, secondSortColumn = 0, documentColumn = 0;
    std::vector<SearchArea> searchAreas;  // at most four
    std::vector<Grouping> groupings;
    std::vector<std::string> printForms;
    std::vector<LeaveAction> leaveActions;
    std::vector<std::string> loadActions;  // run whenever a record is loaded
    // "T" lines as written: their expressions are split by the document
    // window, which joins some parts again (TransactionParts is the plain split).
    std::vector<std::string> transactionLines;
    ExportCommand exportCommand;
    std::vector<std::string> importLines;  // "I"
    TwoCopies twoCopies = TwoCopies::Off;
    bool coded = false;
    std::optional<TableLink> classifier;
    std::optional<TableLink> childBase;
    std::string importFile;
    std::string importFlags;  // "A" append directly, "D" delete the file afterwards
    std::vector<UniqueRule> unique;
    std::string numberField;
    BanRule banEdit, banAdd, banDelete;
    bool selectModeA = false, selectModeE = false;
    std::string externalLibrary;
    std::vector<std::string> externalParameters;
    std::string goodsCodes, goodsLabels;
    std::vector<std::string> importRules;  // "%CB"
    std::string resultExpression;
    int fontSize = 0;
    std::string fontName;
    bool fontAuto = false;
    std::vector<AutoTranLine> autoTransactions;
    std::vector<CreateField> createFields;
    // The pseudo-file "autoedit": the editor builds its form from the fields.
    bool autoEdit = false;

    // The comma parts of a "T" line, trimmed.
    static std::vector<std::string> TransactionParts(std::string_view line);
    // The date field of a "T" line (its sixth part); when present, the
    // document keeps its own transactions.
    static std::string TransactionDateField(std::string_view line);
};

enum class IssueKind {
    Error,    // shown to the user
    Ignored,  // the line has no effect
};

struct DescriptionIssue {
    int line = 0;      // 1-based
    std::string text;  // the line as written (UTF-8)
    IssueKind kind = IssueKind::Ignored;

    // "помилкова строка: " / "ошибка в строке: " and the line.
    std::string Message(Lang lang) const;
};

struct DescriptionParse {
    DirectoryDescription description;
    std::vector<DescriptionIssue> issues;
    bool found = true;  // false: the file is missing (see MissingDescriptionText)

    bool HasErrors() const;
};

// Parses program text (UTF-8).
DescriptionParse ParseDescription(std::string_view utf8);
// Parses the bytes of a file (Windows-1251).
DescriptionParse ParseDescriptionBytes(std::string_view win1251);
// Reads and parses a file; "autoedit" gives an empty description with
// autoEdit set; a missing file gives found == false.
DescriptionParse LoadDescriptionFile(const std::string& fileName);

// What the editor panel says when the file is missing.
std::string_view MissingDescriptionText(Lang lang);

// The column of a description without "R" lines: NAME, 160 pixels, left.
ColDef DefaultColumn(Lang lang);
// The columns to show: the description's, or the default one.
std::vector<ColDef> GridColumns(const DirectoryDescription& description, Lang lang);

} // namespace srw
