// The preview pass of TRep through a recording sink: loops driven by the
// owner, page breaks with titles, feet and page numbers, copies, columns,
// zero suppression, and that a run renders once and starts clean.

#include <gtest/gtest.h>

#include "test_rep_sink.h"

namespace srw {
namespace {

using testing::CellLine;
using testing::LoopOwner;
using testing::RecordingSink;
using testing::TestContext;
using Events = std::vector<std::string>;

// This loads the text, attaches the optional loop owner before Prepare, prepares, prints once into
// a fresh sink, and checks that begin and end were both reported. Events read as "col,row
// alignment+width text".
Events RunRep(const std::string& text, LoopOwner* owner = nullptr, int copies = 1, RecordingSink* out = nullptr) {
    TRep rep(TestContext());
    EXPECT_TRUE(rep.LoadTemplateText(text));
    if (owner) owner->Attach(rep);
    rep.SetCopies(copies);
    rep.Prepare();
    RecordingSink sink;
    EXPECT_TRUE(rep.Print(sink));
    EXPECT_TRUE(sink.begun && sink.ended);
    if (out) *out = sink;
    return sink.events;
}

// $WRLN 5 moves down five rows per pass (20, 25, 30), @NUMP gives the pass number, and the owner
// is initialised once.
TEST(RepPass, LoopBodyRunsOncePerOwnerRecordWithPassNumber) {
    LoopOwner owner{{1, 2, 3}};
    const std::string t = "$PAGE 1000\n$LOOP\n" + CellLine(10, 20, 5, "@NUMP") + "$WRLN 5\n$END\n";
    EXPECT_EQ(RunRep(t, &owner), (Events{"10,20 L5 1", "10,25 L5 2", "10,30 L5 3"}));
    EXPECT_EQ(owner.inits, 1);
}

// The condition is tested for each owner record. The records 0 and -1 are skipped and advance no
// row, so three cells land on rows 1 to 3.
TEST(RepPass, LoopConditionSkipsOwnerRecords) {
    LoopOwner owner{{1, 0, 2, -1, 3}};
    const std::string t = "$PAGE 1000\n$LOOP X>0\n" + CellLine(1, 1, 9, "=X") + "$WRLN 1\n$END\n";
    EXPECT_EQ(RunRep(t, &owner), (Events{"1,1 L9 1,00", "1,2 L9 2,00", "1,3 L9 3,00"}));
}

// The loop body's $FONTSIZE directive still takes effect, but its cell is not printed. Output
// resumes after $END.
TEST(RepPass, EmptyLoopActsOnDirectivesButPrintsNothing) {
    LoopOwner none{{}};
    const std::string t = "$LOOP\n$FONTSIZE 9\n" + CellLine(1, 1, 5, "тіло") + "$END\n" + CellLine(1, 2, 5, "після");
    EXPECT_EQ(RunRep(t, &none), (Events{"font 9", "1,2 L5 після"}));
    // Without OnValue a loop finds no records either.
    EXPECT_EQ(RunRep(t), (Events{"font 9", "1,2 L5 після"}));
}

// Page length 20: three records fit on page one. Then the foot is printed, the page breaks, and
// the title repeats. The page number "-2-", centred at 10,5 across width 200, appears before the
// second foot.
TEST(RepPass, PageBreakPrintsFootNumberAndTitles) {
    LoopOwner owner{{1, 2, 3, 4, 5}};
    const std::string t = "$PAGE 20\n$PAGENUM\n$TITLE\n" + CellLine(5, 1, 10, "Шапка") + "$TITLE\n$FOOT\n" +
                          CellLine(5, 50, 10, "Підвал") + "$FOOT\n$LOOP\n" + CellLine(5, 10, 10, "=X") +
                          "$WRLN 10\n$END\n";
    EXPECT_EQ(RunRep(t, &owner), (Events{"5,1 L10 Шапка", "5,10 L10 1,00", "5,20 L10 2,00", "5,30 L10 3,00",
                                      "5,50 L10 Підвал", "page", "5,1 L10 Шапка", "5,10 L10 4,00", "5,20 L10 5,00",
                                      "10,5 C200 -2-", "5,50 L10 Підвал"}));
}

// With no $PAGE, every advance breaks the page. Each new page gets its number.
TEST(RepPass, WithoutPageLengthTheFirstAdvanceBreaks) {
    const std::string t = "$PAGENUM\n" + CellLine(1, 1, 5, "a") + "$WRLN 1\n" + CellLine(1, 1, 5, "b") + "$NEWPAGE\n";
    EXPECT_EQ(RunRep(t), (Events{"1,1 L5 a", "page", "1,1 L5 b", "10,5 C200 -2-", "page", "10,5 C200 -3-"}));
}

// The "!" line prints as a "t" event. Copy two shifts every row by 140 (20→160, 1→141), and
// @NOMEXEMP gives the copy number.
TEST(RepPass, SecondCopyIs140Lower) {
    const std::string t = CellLine(10, 20, 5, "A") + "!" + CellLine(10, 20, 5, "B") + CellLine(1, 1, 5, "@NOMEXEMP");
    EXPECT_EQ(RunRep(t, nullptr, 2),
              (Events{"10,20 L5 A", "t 10,20 L5 B", "1,1 L5 1", "10,160 L5 A", "t 10,160 L5 B", "1,141 L5 2"}));
}

// $COLSHIFT 40,2 puts records alternately at x 40 and x 0. Each return to x 0 moves down two rows:
// 40,10; 0,12; 40,12; 0,14; 40,14; then the text after the loop at 0,16.
TEST(RepPass, ColumnShiftLaysRecordsInTwoColumns) {
    LoopOwner owner{{1, 2, 3, 4, 5}};
    const std::string t =
        "$PAGE 1000\n$LOOP\n$COLSHIFT 40,2\n" + CellLine(0, 10, 5, "@NUMP") + "$END\n" + CellLine(0, 10, 5, "кінець");
    EXPECT_EQ(RunRep(t, &owner),
              (Events{"40,10 L5 1", "0,12 L5 2", "40,12 L5 3", "0,14 L5 4", "40,14 L5 5", "0,16 L5 кінець"}));
}

// Only "0,00" and the computed zero are blanked. "-0,00" and "0 грн" are printed as they are.
TEST(RepPass, ZeroSuppressionBlanksOnlyPlainZeros) {
    const std::string t = "$NOPRINTZERO\n" + CellLine(1, 1, 5, "0,00") + CellLine(1, 2, 5, "-0,00") +
                          CellLine(1, 3, 5, "0 грн") + CellLine(1, 4, 5, "=0") + "$PRINTZERO\n" + CellLine(1, 5, 5, "0,00");
    EXPECT_EQ(RunRep(t), (Events{"1,1 L5 ", "1,2 L5 -0,00", "1,3 L5 0 грн", "1,4 L5 ", "1,5 L5 0,00"}));
}

// A cell of width 0 is not printed but defines variable s, read back as @S. ">" aligns right and
// "-" centres.
TEST(RepPass, HiddenCellIsAVariableAndAlignmentIsKept) {
    const std::string t = CellLine(0, 0, 0, "=2+3", "s") + CellLine(1, 1, 8, "@S", "", ">") + CellLine(1, 2, 8, "x", "", "-");
    EXPECT_EQ(RunRep(t), (Events{"1,1 R8 5,00", "1,2 C8 x"}));
}

TEST(RepPass, LayoutValuesAndContinuation) {
    RecordingSink sink;
    const std::string t = CellLine(1, 1, 30, "@LINE") + CellLine(1, 2, 30, "@RECT(4)") +
                          CellLine(1, 3, 30, "@BOX(2;текст)") + CellLine(1, 4, 30, "@EAN13(2;482000000001)") +
                          CellLine(1, 5, 3, "довгийтекст") + CellLine(1, 6, 30, "@CONT") + CellLine(1, 7, 20, "@RARE(абв)");
    TRep rep(TestContext());
    ASSERT_TRUE(rep.LoadTemplateText(t));
    rep.Prepare();
    // The sink fits 12 bytes of the three-column cell: "довгий" is printed, and @CONT on the next
    // line continues with the rest, "текст". @RARE spreads "абв" one letter every four columns.
    sink.fit = 12;  // bytes: six Cyrillic letters
    rep.Print(sink);
    EXPECT_EQ(sink.events, (Events{"hline 1,1 30", "rect 1,2 4x30", "box 1,3 2x30 текст", "ean 1,4 482000000001 x2",
                                   "1,5 L3 довгий", "1,6 L30 текст", "1,7 C6 а", "5,7 C6 б", "9,7 C6 в"}));
}

// The first record sets orientation and output before Prepare. Preview is the default, and $MSWORD
// selects Word.
TEST(RepPass, FirstRecordChoosesOutputAndPauseShowsValues) {
    ScriptedPrompt prompt;
    TRep rep(TestContext(&prompt));
    ASSERT_TRUE(rep.LoadTemplateText("$LANDSCAPE\n" + CellLine(0, 0, 0, "=2*3", "V") + "$PAUSE\n$PAUSE V\n$SETPAGENUM 7\n" +
                                     CellLine(1, 1, 5, "@PAGENUM") + "$WRLN 1\n" + CellLine(1, 1, 5, "@PAGELINES")));
    EXPECT_EQ(rep.Orientation(), RepOrientation::Landscape);
    EXPECT_EQ(rep.Output(), RepOutput::Preview);
    rep.Prepare();
    RecordingSink sink;
    rep.Print(sink);
    // The two $PAUSE lines give two messages, the second showing V. After $SETPAGENUM 7 the page
    // number is 7, and after the break @PAGELINES is 0.
    EXPECT_EQ(prompt.messages(), 2);
    EXPECT_EQ(prompt.last(), "переменная V=\"6,00\"");
    EXPECT_EQ(sink.events, (Events{"1,1 L5 7", "page", "1,1 L5 0"}));
    TRep word(TestContext());
    word.LoadTemplateText("$MSWORD\n");
    EXPECT_EQ(word.Output(), RepOutput::Word);
}

// A run renders into the sink once: a question, a message and an
// accumulating variable happen exactly once however many pages there are.
TEST(RepPass, RendersOnceAcrossPages) {
    ScriptedPrompt prompt(true);
    prompt.setValues({"так"});
    TRep rep(TestContext(&prompt));
    const std::string t = CellLine(1, 1, 9, "?Питання,ні", "q") + CellLine(1, 2, 9, "@SHOWMESSAGE(увага)") +
                          "$WRLN 1\n$WRLN 1\n$WRLN 1\n" + CellLine(1, 3, 9, "@Q");
    ASSERT_TRUE(rep.LoadTemplateText(t));
    rep.Prepare();
    RecordingSink sink;
    rep.Print(sink);
    EXPECT_EQ(prompt.questions(), 1);
    EXPECT_EQ(prompt.messages(), 1);
    // The three $WRLN lines break three pages, yet the question and the message each happen once.
    EXPECT_EQ(sink.Only("page").size(), 3u);
    EXPECT_EQ(sink.events.front(), "1,1 L9 так");
}

// The preview lays the pages out again when its settings change: the second
// Print gives the same pages, and asks, shows and adds nothing again.
TEST(RepPass, LayingOutAgainReplaysTheFirstPrint) {
    ScriptedPrompt prompt(true);
    // Prepare takes the first answer. The loop asks once per pass for "a", "b" and "c".
    prompt.setValues({"у Prepare", "a", "b", "c"});
    TRep rep(TestContext(&prompt));
    LoopOwner owner{{1, 2, 3}};
    owner.Attach(rep);
    const std::string t = "$PAGE 1000\n$LOOP\n" + CellLine(1, 1, 9, "?Примітка,x", "Q") + CellLine(0, 0, 0, "=@T+X", "T") +
                          CellLine(0, 0, 0, "@SHOWMESSAGE(крок)") + CellLine(20, 1, 9, "@T") + "$WRLN 1\n$END\n";
    ASSERT_TRUE(rep.LoadTemplateText(t));
    rep.Prepare();
    const int asked = prompt.questions();
    const int told = prompt.messages();
    RecordingSink first, second;
    rep.Print(first);
    rep.Print(second);
    // T accumulates X over the passes: 0+1=1, 1+2=3, 3+3=6. The second Print repeats these pages
    // without asking or showing anything more.
    EXPECT_EQ(first.events, (Events{"1,1 L9 a", "20,1 L9 1,00", "1,2 L9 b", "20,2 L9 3,00", "1,3 L9 c", "20,3 L9 6,00"}));
    EXPECT_EQ(second.events, first.events);
    EXPECT_EQ(prompt.questions() - asked, 3);
    EXPECT_EQ(prompt.messages() - told, 3);
}

// Shifts, zero suppression, the blank section and the format changed by a
// template are state of one run: printing again gives the same pages.
TEST(RepPass, EveryRunStartsFromTheOwnersState) {
    TRep rep(TestContext());
    // The directives come after both cells, and neither print shows any of them applied: "0,00" is
    // kept, and "1 234,50" still has its separator and two decimals. So the second Print starts
    // from the same state as the first.
    const std::string t = CellLine(1, 1, 5, "0,00") + CellLine(1, 2, 9, "=1234.5") + "$LSHIFT 5\n$SHIFT 3\n$NOPRINTZERO\n" +
                          "$BLANKON\n$NO1000SEPARATOR\n%PREC(0)\n";
    ASSERT_TRUE(rep.LoadTemplateText(t));
    rep.SetPrintBlank(false);
    rep.Prepare();
    RecordingSink first, second;
    rep.Print(first);
    rep.Print(second);
    EXPECT_EQ(first.events, (Events{"1,1 L5 0,00", "1,2 L9 1 234,50"}));
    EXPECT_EQ(second.events, first.events);
}

} // namespace
} // namespace srw
