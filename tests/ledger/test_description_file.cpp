/*
 * Tests the reader of directory description files against sample files in the test data folder and
 * against text built in place. Each test parses a description, through `LoadDescriptionFile` for a
 * path or `ParseDescription` and `ParseDescriptionBytes` for text, into a `DescriptionParse`. That
 * parse holds the `found` flag, the filled `DirectoryDescription` and a list of issues tied to
 * 1-based line numbers. The tests then check grid columns, editor controls, directives, keywords,
 * line-end handling and error reporting. A fixture with a temporary FORM folder checks how
 * `DescriptionFileOf` picks a file from the registry DEFS field, the directory type and service
 * mode.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ledger/DescriptionFile.h"
#include "ledger/DescriptionLookup.h"

namespace srw {
namespace {

// The folder comes from the `SRW_TEST_DATA_DIR` macro set by the build; names are appended
// directly, so it must end with a slash.
const std::string kDescDir = std::string(SRW_TEST_DATA_DIR) + "/ledger/desc/";

// Uses EXPECT rather than ASSERT, so a missing file is reported with its name but the empty parse
// is still returned and checked by the caller.
DescriptionParse Load(const std::string& name) {
    DescriptionParse p = LoadDescriptionFile(kDescDir + name);
    EXPECT_TRUE(p.found) << name;
    return p;
}

// One expected issue: the 1-based line of the description text and whether it was an error or an
// ignored line.
struct IssueCase {
    int line;
    IssueKind kind;
};

// Issues must match in count and in order; the size check is fatal so the loop never indexes past
// the shorter list.
void ExpectIssues(const DescriptionParse& p, const std::vector<IssueCase>& expected) {
    ASSERT_EQ(p.issues.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(p.issues[i].line, expected[i].line) << i;
        EXPECT_EQ(p.issues[i].kind, expected[i].kind) << "line " << expected[i].line;
    }
}

TEST(DescriptionFileTest, GridColumns) {
    const DescriptionParse p = Load("columns.txt");
    const struct {
        const char* field;
        const char* caption;
        int width;
        ColumnAlign align;
        char type;
    } expected[] = {
        {"CODE", "Код", 40, ColumnAlign::Right, 'N'},
        {"NAME", "Найменування", 160, ColumnAlign::Left, 'C'},  // no blank after R; type defaults to C
        {"SUMA", "Сума", 80, ColumnAlign::Centre, 'X'},
        {"X(2)*IIF(X(3)>0,X(3),1)", "Разом", 90, ColumnAlign::Right, 'F'},  // a formula keeps commas and case
        {"%SELECT", "", 20, ColumnAlign::Left, 'C'},
        {"DAT", "Дата", 70, ColumnAlign::Left, 'D'},
    };
    const auto& cols = p.description.columns;
    ASSERT_EQ(cols.size(), std::size(expected));
    for (std::size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].field, expected[i].field) << i;
        EXPECT_EQ(cols[i].caption, expected[i].caption) << i;
        EXPECT_EQ(cols[i].width, expected[i].width) << i;
        EXPECT_EQ(cols[i].align, expected[i].align) << i;
        EXPECT_EQ(cols[i].type, expected[i].type) << i;
    }
    EXPECT_TRUE(cols[4].IsSelectColumn());
    // A line with a non-numeric width is dropped as Ignored, and its text is kept exactly as
    // written for the message.
    ExpectIssues(p, {{9, IssueKind::Ignored}});  // the width "abc"
    EXPECT_EQ(p.issues[0].text, "R Погано,abc,>,BAD,C");
    // When the file has its own columns, `GridColumns` returns them unchanged; the language only
    // matters for the default column.
    EXPECT_EQ(GridColumns(p.description, Lang::Russian).size(), 6u);
}

TEST(DescriptionFileTest, DefaultColumnAndLimits) {
    const DescriptionParse p = Load("defaults.txt");
    EXPECT_TRUE(p.description.columns.empty());
    EXPECT_EQ(p.description.printForms, std::vector<std::string>{"org.rep"});
    // With no R lines, `GridColumns` makes one NAME column 160 wide and left aligned, with a
    // caption in the requested language.
    for (Lang lang : {Lang::Ukrainian, Lang::Russian}) {
        const auto cols = GridColumns(p.description, lang);
        ASSERT_EQ(cols.size(), 1u);
        EXPECT_EQ(cols[0].field, "NAME");
        EXPECT_EQ(cols[0].caption, lang == Lang::Russian ? "наименование" : "найменування");
        EXPECT_EQ(cols[0].width, 160);
        EXPECT_EQ(cols[0].align, ColumnAlign::Left);
    }
    // A default-built description must already carry these limits, since a file may set neither.
    const DirectoryDescription none;
    EXPECT_EQ(none.maxRecords, 300);
    EXPECT_EQ(none.classifierWidth, 169);

    std::string text;
    // Builds 101 column lines ending in a bare LF; for example i = 7 gives "RC7,10,,F7", with an
    // empty alignment part.
    for (int i = 1; i <= 101; ++i) text += "RC" + std::to_string(i) + ",10,,F" + std::to_string(i) + "\n";
    const DescriptionParse many = ParseDescription(text);
    ASSERT_EQ(many.description.columns.size(), 99u);
    EXPECT_EQ(many.description.columns.back().field, "F99");
    ExpectIssues(many, {{100, IssueKind::Ignored}, {101, IssueKind::Ignored}});
}

TEST(DescriptionFileTest, EditorControls) {
    const DescriptionParse p = Load("controls.txt");
    const DirectoryDescription& d = p.description;
    EXPECT_EQ(d.editorWidth, 420);
    EXPECT_EQ(d.editorHeight, 300);
    EXPECT_TRUE(d.hasBinaryNumbers);
    ExpectIssues(p, {{17, IssueKind::Ignored}, {18, IssueKind::Ignored}});  // a bad top; too few parts

    const struct {
        ControlKind kind;
        const char* name;
        int left, top, width, height;
        ControlDataType type;
        AutoFill fill;
        bool visible;
    } expected[] = {
        {ControlKind::Edit, "NAME", 10, 20, 100, 0, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::Edit, "SUMA", 10, 45, 60, 0, ControlDataType::Binary, AutoFill::None, true},
        {ControlKind::HintEdit, "KOD", 10, 70, 60, 0, ControlDataType::Text, AutoFill::Number, true},
        {ControlKind::Edit, "HIDDEN", 10, 95, 0, 0, ControlDataType::Number, AutoFill::DefaultValue, false},
        {ControlKind::Edit, "DAT", 10, 120, 80, 0, ControlDataType::Date, AutoFill::MonthName, true},
        {ControlKind::Button, "AО_200_20", 200, 20, 80, 0, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::Button, "R_200_45", 200, 45, 80, 0, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::Button, "KORVAIMPORT_NOUPDATE", 200, 70, 80, 0, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::List, "VID", 10, 150, 90, 0, ControlDataType::Text, AutoFill::Day, true},
        {ControlKind::Picture, "PIC", 300, 20, 64, 64, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::Picture, "PIC2", 300, 90, 64, 64, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::Check, "PDV", 10, 180, 120, 0, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::Label, "L10_200", 10, 200, 100, 0, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::Memo, "NOTE", 10, 220, 200, 40, ControlDataType::Text, AutoFill::None, true},
        {ControlKind::EmbeddedList, "LINES", 10, 270, 400, 100, ControlDataType::Text, AutoFill::None, true},
    };
    ASSERT_EQ(d.controls.size(), std::size(expected));
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlDef& c = d.controls[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.left, expected[i].left);
        EXPECT_EQ(c.top, expected[i].top);
        EXPECT_EQ(c.width, expected[i].width);
        EXPECT_EQ(c.height, expected[i].height);
        EXPECT_EQ(c.dataType, expected[i].type);
        EXPECT_EQ(c.autoFill, expected[i].fill);
        EXPECT_EQ(c.Visible(), expected[i].visible);
    }
    const auto& cs = d.controls;
    // The second control sets all three font styles and the first sets none, so style flags are
    // per control.
    EXPECT_TRUE(cs[1].bold && cs[1].italic && cs[1].underline);
    EXPECT_FALSE(cs[0].bold || cs[0].italic || cs[0].underline);
    EXPECT_EQ(cs[2].hint, "код ЄДРПОУ");
    // A default-value control yields an assignment in the form field=value, built from its name
    // and its default text.
    EXPECT_EQ(cs[3].DefaultAssignment(), "HIDDEN=Київ");
    // The button named "AО_200_20" is parsed as a directory button whose directory code is taken
    // from its name.
    EXPECT_EQ(cs[5].role, ButtonRole::Directory);
    EXPECT_EQ(cs[5].directoryCode, "О");
    EXPECT_EQ(cs[5].caption, "Організація");
    // A button naming no directory gets the Run role, with "..." as its caption when none is
    // given.
    EXPECT_EQ(cs[6].role, ButtonRole::Run);
    EXPECT_EQ(cs[6].caption, "...");
    EXPECT_EQ(cs[7].role, ButtonRole::GoodsImportNoUpdate);
    EXPECT_EQ(cs[7].caption, "Імпорт");
    // List: plain items and a directory in order; markers are not items.
    ASSERT_EQ(cs[8].items.size(), 3u);
    EXPECT_EQ(cs[8].items[0].text, "так");
    EXPECT_EQ(cs[8].items[1].text, "ні");
    EXPECT_TRUE(cs[8].items[2].fromDirectory);
    EXPECT_EQ(cs[8].items[2].text, "М");
    EXPECT_TRUE(cs[8].distinctValues);
    EXPECT_TRUE(cs[8].oneCharacter);
    // A picture control can carry a hint and both size flags, while the second one names an image
    // file and leaves both flags off.
    EXPECT_EQ(cs[9].hint, "фото");
    EXPECT_TRUE(cs[9].autoSize && cs[9].stretch);
    EXPECT_EQ(cs[10].picture, "logo.bmp");
    EXPECT_FALSE(cs[10].autoSize || cs[10].stretch);
    EXPECT_EQ(cs[11].caption, "Платник ПДВ");
    EXPECT_EQ(cs[11].hint, "ставить позначку");
    EXPECT_EQ(cs[12].caption, "Примітка:");
    EXPECT_TRUE(cs[12].bold);
    EXPECT_EQ(cs[14].descriptionFile, "nakl.txt");
    EXPECT_EQ(cs[14].tableFile, "NK|M|Y.dbf");  // a name template stays as written
}

TEST(DescriptionFileTest, Directives) {
    const DescriptionParse p = Load("directives.txt");
    const DirectoryDescription& d = p.description;
    ASSERT_TRUE(d.panelColor.has_value());
    // The colour is stored as the number written in the file, with no conversion.
    EXPECT_EQ(*d.panelColor, 12632256);
    EXPECT_EQ(d.windowWidth, 640);
    EXPECT_EQ(d.windowHeight, 480);
    EXPECT_EQ(d.classifierWidth, 200);  // "WC" is not "W"
    // Once an M line has set the record limit, a later malformed one is only reported and leaves
    // the value as it was.
    EXPECT_EQ(d.maxRecords, 1000);      // the bad "M" later has no effect
    EXPECT_EQ(d.sortColumn, 2);
    EXPECT_EQ(d.secondSortColumn, 1);
    EXPECT_EQ(d.documentColumn, 3);
    ASSERT_EQ(d.searchAreas.size(), 4u);
    EXPECT_EQ(d.searchAreas[0].caption, "По назві");
    EXPECT_EQ(d.searchAreas[0].columns, std::vector<int>{2});
    // A search area lists 1-based column numbers in the order written.
    EXPECT_EQ(d.searchAreas[1].columns, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(d.groupings.size(), 1u);
    EXPECT_EQ(d.groupings[0].caption, "Регіон");
    EXPECT_EQ(d.groupings[0].field, 4);
    // The decoding of a grouping is kept as one raw string; it is not split into pairs here.
    EXPECT_EQ(d.groupings[0].decoding, "1=Київ,2=Львів");
    EXPECT_EQ(d.printForms, (std::vector<std::string>{"print\\org.rep", "org2.rep"}));
    ASSERT_EQ(d.leaveActions.size(), 1u);
    EXPECT_EQ(d.leaveActions[0].control, "KOD");
    EXPECT_EQ(d.leaveActions[0].action, "@GETNAME(KOD)");
    EXPECT_EQ(d.loadActions, std::vector<std::string>{"SETVAR(1)"});
    ASSERT_EQ(d.transactionLines.size(), 2u);
    EXPECT_EQ(d.transactionLines[1], "701,641,SUMA/6");
    // `TransactionParts` splits on commas and keeps empty parts, so the fourth part here is "".
    EXPECT_EQ(DirectoryDescription::TransactionParts(d.transactionLines[0]),
              (std::vector<std::string>{"361", "701", "SUMA", "", "Реалізація", "DAT"}));
    // The date field is the sixth part of a transaction line; a line with only three parts gives
    // "".
    EXPECT_EQ(DirectoryDescription::TransactionDateField(d.transactionLines[0]), "DAT");
    EXPECT_EQ(DirectoryDescription::TransactionDateField(d.transactionLines[1]), "");
    EXPECT_EQ(d.exportCommand.Caption(), "Експорт");
    EXPECT_TRUE(d.exportCommand.LocksExported());
    // The export command keeps all five of its parts, and the extra value is stored on its own.
    EXPECT_EQ(d.exportCommand.parts.size(), 5u);
    EXPECT_EQ(d.exportCommand.second, std::vector<std::string>{"друга"});
    EXPECT_EQ(d.importLines, std::vector<std::string>{"1,2,3"});
    ExpectIssues(p, {{10, IssueKind::Ignored}, {20, IssueKind::Ignored}, {22, IssueKind::Ignored}});
}

TEST(DescriptionFileTest, Keywords) {
    const DescriptionParse p = Load("keywords.txt");
    const DirectoryDescription& d = p.description;
    EXPECT_EQ(d.twoCopies, TwoCopies::Offered);  // "%DOUBLE-" is not "%DOUBLE"
    EXPECT_TRUE(d.coded);
    ASSERT_TRUE(d.classifier && d.childBase);
    EXPECT_EQ(d.classifier->file, "klass.dbf");  // one separator skipped, whatever it is
    EXPECT_EQ(d.classifier->field, "KL");
    EXPECT_EQ(d.childBase->file, "child|Y.dbf");
    EXPECT_EQ(d.childBase->field, "ID");
    EXPECT_EQ(d.importFile, "import.txt");
    EXPECT_EQ(d.importFlags, "AD");
    ASSERT_EQ(d.unique.size(), 2u);
    EXPECT_EQ(d.unique[0].second, "NDOC");
    EXPECT_EQ(d.unique[1].field, "KOD");
    EXPECT_EQ(d.unique[1].second, "KOD2");
    EXPECT_EQ(d.numberField, "NPP");
    // Ban lists are checked by user code: `Allows` returns true for codes the list lets through
    // and false for others.
    EXPECT_TRUE(d.banEdit.Allows("7"));
    EXPECT_TRUE(d.banAdd.Allows("2"));
    EXPECT_FALSE(d.banAdd.Allows("3"));
    // A ban that covers everyone sets its own flag instead of listing users.
    EXPECT_TRUE(d.banDelete.everyone);
    EXPECT_TRUE(d.selectModeA && d.selectModeE);
    EXPECT_EQ(d.externalLibrary, "ext.dll");
    EXPECT_EQ(d.externalParameters, (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(d.goodsCodes, "1,2");
    EXPECT_EQ(d.goodsLabels, "mark");
    EXPECT_EQ(d.importRules, std::vector<std::string>{"NAME=NAIM"});
    EXPECT_EQ(d.resultExpression, "KOD+\" \"+NAME");
    EXPECT_EQ(d.fontSize, 10);
    EXPECT_EQ(d.fontName, "Arial Cyr");  // "%FONTAUTO" did not set a font named "AUTO"
    EXPECT_TRUE(d.fontAuto);
    // Auto-transaction keywords keep their file order, each with the text after the keyword as its
    // argument.
    const struct { AutoTranKind kind; const char* argument; } tran[] = {
        {AutoTranKind::MakeTran, "361,701"}, {AutoTranKind::MakeTranF, "1"},
        {AutoTranKind::AutoTran, "x"}, {AutoTranKind::AutoSaveTran, "y"}};
    ASSERT_EQ(d.autoTransactions.size(), std::size(tran));
    for (std::size_t i = 0; i < std::size(tran); ++i) {
        EXPECT_EQ(d.autoTransactions[i].kind, tran[i].kind) << i;
        EXPECT_EQ(d.autoTransactions[i].argument, tran[i].argument) << i;
    }
    ASSERT_EQ(d.createFields.size(), 2u);
    EXPECT_EQ(d.createFields[0].name, "NAME");
    EXPECT_EQ(d.createFields[0].type, 'C');
    EXPECT_EQ(d.createFields[0].width, 40);
    // The second created field keeps its decimal count from the file.
    EXPECT_EQ(d.createFields[1].decimals, 2);
    ExpectIssues(p, {{25, IssueKind::Ignored}, {26, IssueKind::Ignored}});
    // Both issues are only Ignored, so `HasErrors` stays false; it looks only at issues of kind
    // Error.
    EXPECT_FALSE(p.HasErrors());
}

TEST(DescriptionFileTest, ErrorsCarryLineNumberAndText) {
    const DescriptionParse p = Load("errors.txt");
    ExpectIssues(p, {{2, IssueKind::Error}, {3, IssueKind::Error}, {5, IssueKind::Ignored},
                     {6, IssueKind::Ignored}, {7, IssueKind::Error}});
    EXPECT_TRUE(p.HasErrors());
    // `Message` puts a language-specific prefix before the raw line text.
    EXPECT_EQ(p.issues[0].Message(Lang::Ukrainian), "помилкова строка: %FONTSIZE десять");
    EXPECT_EQ(p.issues[1].Message(Lang::Russian), "ошибка в строке: %FONT");
    // A font size given as a word is rejected, and the field keeps its default of zero.
    EXPECT_EQ(p.description.fontSize, 0);
    ASSERT_EQ(p.description.columns.size(), 1u);  // the good line in between still counts
    EXPECT_EQ(p.description.columns[0].field, "F1");
}

TEST(DescriptionFileTest, LineEndsAndCodePage) {
    // A bare LF, a last line without a line end, a DOS end-of-file mark.
    const DescriptionParse p = ParseDescriptionBytes("R \xCA\xEE\xE4,40,,K\nM 50\r\n\r\nQ 1\x1A");
    ASSERT_EQ(p.description.columns.size(), 1u);
    EXPECT_EQ(p.description.columns[0].caption, "Код");
    EXPECT_EQ(p.description.maxRecords, 50);
    // "Q 1" is read even though it is followed by the end-of-file mark and no line end.
    EXPECT_EQ(p.description.sortColumn, 1);
    // The blank line between M and Q produces no issue.
    EXPECT_TRUE(p.issues.empty());
}

TEST(DescriptionFileTest, MissingAndAutoedit) {
    const DescriptionParse missing = LoadDescriptionFile(kDescDir + "absent.txt");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(MissingDescriptionText(Lang::Ukrainian), "Відсутній файл з описом довідника!");
    EXPECT_EQ(MissingDescriptionText(Lang::Russian), "Отсутствует описатель справочника!");
    // The special name "autoedit" reads no file: it reports found and sets the auto-edit flag.
    const DescriptionParse autoedit = LoadDescriptionFile("autoedit");
    EXPECT_TRUE(autoedit.found);
    EXPECT_TRUE(autoedit.description.autoEdit);
    // Folders spelled with backslashes, as settings spell them.
    EXPECT_TRUE(LoadDescriptionFile(std::string(SRW_TEST_DATA_DIR) + "\\ledger\\desc\\defaults.txt").found);
}

// Builds a temporary folder whose name joins the test random seed and this object's address, so
// parallel runs do not share files. FORM inside it holds "orgdef.txt" and "my.txt". `folder_` ends
// in a backslash, as settings spell it.
class DescriptionFileOfTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("srw_descof_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dir_ / "FORM");
        std::ofstream(dir_ / "FORM" / "orgdef.txt") << "R x,1,,X\r\n";
        std::ofstream(dir_ / "FORM" / "my.txt") << "R x,1,,X\r\n";
        folder_ = (dir_ / "FORM").string() + "\\";
    }
    // Deletes the whole temporary tree, including FORM and its files, after each test.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
    std::string folder_;
};

TEST_F(DescriptionFileOfTest, ChoosesDefsDefaultOrAutoedit) {
    // Thirty-two blanks fill the DEFS field of the registry, so no file name is given.
    const std::string blank32(32, ' ');
    const std::string zero1("\0", 1);
    const struct {
        std::string defs;
        int type;
        bool service;
        // The expected value is the bare file name; it is joined with the folder only when
        // `inFolder` is set.
        std::string expected;  // after the folder; "" none; "autoedit"
        bool inFolder;
    } cases[] = {
        {"my.txt" + std::string(26, ' '), 0, false, "my.txt", true},
        {blank32, 0, false, "orgdef.txt", true},
        {blank32, 1, false, "matdef.txt", true},      // missing: the editor says so
        {blank32, 1, true, "autoedit", false},        // missing in service mode
        {blank32, 4, false, "", false},               // the empty type has none
        {blank32, 4, true, "autoedit", false},
        {"..\\secret.txt", 0, true, "autoedit", false},  // never out of the folder
        {"..\\secret.txt", 0, false, "", false},
        {"%EXTERNAL P1", 5, true, "", false},
        {std::string("my.txt\0\0\0", 9), 0, false, "my.txt", true},
    };
    for (const auto& c : cases) {
        // Arguments are the directory code, its table name, the DEFS text, the directory type
        // number, the description folder and service mode.
        const std::string got = DescriptionFileOf("ORG", "ORG.DBF", c.defs, c.type, folder_, c.service);
        EXPECT_EQ(got, c.inFolder ? folder_ + c.expected : c.expected) << c.defs << " type " << c.type;
    }
    // When every text argument is a single zero byte, no file is chosen, even in service mode.
    EXPECT_EQ(DescriptionFileOf(zero1, zero1, zero1, 0, folder_, true), "");
    EXPECT_TRUE(LoadDescriptionFile(DescriptionFileOf("ORG", "ORG.DBF", blank32, 0, folder_, false)).found);
    // Type 8 has its own default file; types 5 and 9 have none, just as type 4 in the cases above.
    EXPECT_EQ(DefaultDescriptionFile(8), "tovdef.txt");
    EXPECT_EQ(DefaultDescriptionFile(5), "");
    EXPECT_EQ(DefaultDescriptionFile(9), "");
}

} // namespace
} // namespace srw
