// Template files: line kinds, bad lines, "$INCLUDE" and "@SUBST" kept inside
// the allowed folders, and the questions of a run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "storage/common/CodePage.h"
#include "test_rep_sink.h"

namespace srw {
namespace {

namespace fs = std::filesystem;
using testing::CellLine;
using testing::RecordingSink;
using testing::TestContext;

// Each fixture gets a randomly named folder whose "form" subfolder is the only folder the loader
// is allowed to read.
class RepFiles : public ::testing::Test {
protected:
    RepFiles() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("srw_rep_" + std::to_string(rd()));
        fs::create_directories(dir / "form");
    }
    // The error_code overload keeps a failed cleanup from throwing in the destructor.
    ~RepFiles() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes UTF-8 `text` as the Windows-1251 file form/<name>.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / "form" / name;
        // Binary mode keeps "\r\n" and the converted bytes exactly as written.
        std::ofstream(p, std::ios::binary) << Utf8ToWin1251(text);
        return p.string();
    }
    RepContext Context() {
        RepContext c = TestContext(&prompt);
        // This restricts $INCLUDE and @SUBST to form/. The secret folder and /etc lie outside it.
        c.fileFolders = {(dir / "form").string()};
        return c;
    }
    fs::path dir;
    // ScriptedPrompt(false) declines: on a bad line reading goes on, and questions fall back to
    // their defaults, as the later tests expect.
    ScriptedPrompt prompt{false};
};

TEST_F(RepFiles, LineKindsAndFields) {
    // The "/" comment line and the blank line make no record. Neither do $PRINTCALC and $ASKALL,
    // which is why five records remain. Directive and format words are trimmed and upper-cased.
    const std::string path = Write("a.rep", "/ коментар\n  \n$  pagenum \n%prec(0)\n! 5\t7\t9\tтекст\tім'я\t>\r\n"
                                            "AA\t1\t2\t=1\t\t-\nB\t1\t2\tx\n$PRINTCALC\n$ASKALL\n");
    TRep rep(Context());
    ASSERT_TRUE(rep.LoadTemplate(path));
    const auto& r = rep.Records();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].name, "$");
    EXPECT_EQ(r[0].expr, "PAGENUM");
    EXPECT_EQ(r[1].name, "%");
    EXPECT_EQ(r[1].expr, "%PREC(0)");
    EXPECT_TRUE(r[2].fine);
    EXPECT_EQ(r[2].col, 5);
    EXPECT_EQ(r[2].width, 9);
    EXPECT_EQ(r[2].expr, "текст");
    EXPECT_EQ(r[2].name, "ІМ'Я");
    EXPECT_EQ(r[2].align, RepAlign::Right);
    // Column letters count like spreadsheet columns: A=1, B=2, Z=26, AA=27. The alignment mark is
    // ">" for right, "-" for centre, and Left when it is missing.
    EXPECT_EQ(r[3].col, 27);
    EXPECT_EQ(r[3].align, RepAlign::Centre);
    EXPECT_EQ(r[4].col, 2);
    EXPECT_EQ(r[4].align, RepAlign::Left);
}

// A template of some megabytes is read to its last line; one over the limit
// is refused with a message, never read in part.
TEST_F(RepFiles, LargeFilesAreReadWholeOrRefused) {
    std::string big;
    // Comment lines are added until about 3 MB, so the only cell lies past the three-millionth
    // byte.
    for (int i = 0; big.size() < 3'000'000; ++i) big += "/ рядок коментаря номер " + std::to_string(i) + "\n";
    const std::string path = Write("big.rep", big + CellLine(1, 1, 5, "останній"));
    TRep rep(Context());
    ASSERT_TRUE(rep.LoadTemplate(path));
    ASSERT_EQ(rep.Records().size(), 1u);
    EXPECT_EQ(rep.Records()[0].expr, "останній");
    EXPECT_EQ(prompt.messages(), 0);

    // The 200 slashes push inner.rep over 150 bytes, while main.rep stays under that limit.
    Write("inner.rep", CellLine(1, 2, 5, "внутрішній") + std::string(200, '/'));
    const std::string main = Write("main.rep", CellLine(1, 1, 5, "перший") + "$INCLUDE inner.rep\n");
    RepLoader loader({(dir / "form").string()}, &prompt, Lang::Ukrainian);
    loader.SetFileLimit(150);
    RepLoaded loaded;
    EXPECT_TRUE(loader.LoadFile(main, loaded));  // the include is refused, the rest read
    ASSERT_EQ(loaded.records.size(), 1u);
    EXPECT_EQ(loaded.records[0].expr, "перший");
    EXPECT_EQ(prompt.messages(), 1);
    EXPECT_NE(prompt.last().find("більший за 150 Б"), std::string::npos) << prompt.last();
    // A limit of 20 bytes is below main.rep's own size. The whole load fails, the records are left
    // empty, and the message names the file.
    loader.SetFileLimit(20);
    EXPECT_FALSE(loader.LoadFile(main, loaded));
    EXPECT_TRUE(loaded.records.empty());
    EXPECT_NE(prompt.last().find("main.rep"), std::string::npos) << prompt.last();
}

TEST_F(RepFiles, BadLineAsksAndStopOrGoOn) {
    // The middle line starts with "x" and is reported as a bad line. When the answer is "No", it
    // is kept with column 0.
    const std::string path = Write("bad.rep", CellLine(1, 1, 5, "a") + "x\t1\t5\tb\n" + CellLine(1, 3, 5, "c"));
    {
        TRep rep(Context());  // "No": go on reading
        EXPECT_TRUE(rep.LoadTemplate(path));
        ASSERT_EQ(rep.Records().size(), 3u);
        EXPECT_EQ(rep.Records()[1].col, 0);
        EXPECT_EQ(rep.Records()[1].expr, "b");
        EXPECT_EQ(prompt.questions(), 1);
        EXPECT_NE(prompt.last().find("помилковий рядок у файлі з описом: "), std::string::npos);
    }
    // ScriptedPrompt(true) answers "Yes", so reading stops at the bad line and LoadTemplate
    // returns false.
    ScriptedPrompt stop(true);
    RepContext c = Context();
    c.prompt = &stop;
    TRep rep(c);
    EXPECT_FALSE(rep.LoadTemplate(path));
    EXPECT_EQ(rep.Records().size(), 2u);  // the lines read so far, the bad one included
}

TEST_F(RepFiles, IncludeReadsNestedFilesAndRefusesCyclesDepthAndEscapes) {
    Write("inner.rep", CellLine(1, 2, 5, "внутрішній"));
    // cycle.rep includes itself. That include is refused with a message, but the cell after it is
    // still read.
    Write("cycle.rep", "$INCLUDE cycle.rep\n" + CellLine(1, 9, 5, "після"));
    fs::create_directories(dir / "secret");
    std::ofstream(dir / "secret" / "s.rep") << CellLine(1, 1, 5, "secret");
    // d0 to d12 form a chain thirteen files deep. It is refused for depth, so "дно" never appears.
    for (int i = 0; i < 12; ++i) Write("d" + std::to_string(i) + ".rep", "$INCLUDE d" + std::to_string(i + 1) + ".rep\n");
    Write("d12.rep", CellLine(1, 1, 5, "дно"));

    TRep rep(Context());
    const std::string main = Write("main.rep", CellLine(1, 1, 5, "перший") + "$INCLUDE inner.rep\n$INCLUDE cycle.rep\n"
                                               "$INCLUDE ../secret/s.rep\n$INCLUDE /etc/passwd\n$INCLUDE d0.rep\n");
    ASSERT_TRUE(rep.LoadTemplate(main));
    std::vector<std::string> exprs;
    for (const auto& r : rep.Records()) exprs.push_back(r.expr);
    EXPECT_EQ(exprs, (std::vector<std::string>{"перший", "внутрішній", "після"}));
    EXPECT_EQ(prompt.messages(), 4);  // cycle, two escapes, depth
}

TEST_F(RepFiles, SubstRunsRestricted) {
    // The assignment inside set.txt yields its text, but V keeps "було" because substituted text
    // is evaluated restricted.
    Write("set.txt", "@SETVAR(V;змінено)\r\n");
    Write("msg.txt", "@SHOWMESSAGE(ой)");
    Write("seq.txt", "@SEQ(1,5)");
    Write("sum.txt", "=2+3");
    RepContext c = Context();
    c.dataFolder = dir.string();
    TRep rep(c);
    ASSERT_TRUE(rep.LoadTemplateText(CellLine(0, 0, 0, "було", "V")));
    rep.Prepare();
    EXPECT_EQ(rep.EvalText("@SUBST(set.txt) кінець"), "зміненокінець");
    EXPECT_EQ(rep.GetVar("V"), "було");
    // Inside substituted text, @SHOWMESSAGE returns its text but shows nothing.
    EXPECT_EQ(rep.EvalText("@SUBST(msg.txt)"), "ой");
    EXPECT_EQ(prompt.messages(), 0);
    // @SEQ is refused in restricted text: it gives "0" and creates no counter table in the data
    // folder.
    EXPECT_EQ(rep.EvalText("@SUBST(seq.txt)"), "0");
    EXPECT_FALSE(fs::exists(dir / "seq#.dbf"));
    // Plain arithmetic still runs: "=2+3" gives "5,00", with a comma as the decimal mark.
    EXPECT_EQ(rep.EvalText("@SUBST(sum.txt)"), "5,00");
    // A path that leaves the allowed folder gives empty text, even when it points back into that
    // folder.
    EXPECT_EQ(rep.EvalText("@SUBST(../form/sum.txt)"), "");
    // A file that substitutes itself ends at the nesting bound.
    Write("self.txt", "@SUBST(self.txt)");
    EXPECT_EQ(rep.EvalText("@SUBST(self.txt)"), "");
    // Outside a restricted text the same functions act.
    EXPECT_EQ(rep.EvalText("@SEQ(1,5)"), "5");
    EXPECT_EQ(rep.EvalText("@SEQ(1,5)"), "6");
}

TEST_F(RepFiles, QuestionsAnsweredInAdvanceAskedOrCancelled) {
    // Unnamed questions are named _LINE plus their line number, here _LINE2 and _LINE3, as
    // Unanswered shows. The text after the comma is the default.
    const std::string t = CellLine(1, 1, 9, "?Номер,7", "NUM") + CellLine(1, 2, 9, "?Дата,01.01.2004") +
                          CellLine(1, 3, 9, "=?Сума%%100");
    {
        ScriptedPrompt asked(true);
        asked.setValues({"12", "02.02.2004", "5"});
        RepContext c = Context();
        c.prompt = &asked;
        TRep rep(c);
        rep.LoadTemplateText(t);
        rep.Prepare();
        EXPECT_EQ(asked.questions(), 3);
        EXPECT_EQ(rep.GetVar("NUM"), "12");
        EXPECT_EQ(rep.Records()[1].value, "02.02.2004");
        // The answer "5" to the numeric question is computed and formatted as "5,00".
        EXPECT_EQ(rep.Records()[2].value, "5,00");
        EXPECT_TRUE(rep.Unanswered().empty());
    }
    {
        TRep rep(Context());  // cancelled: defaults, and the names are listed
        rep.LoadTemplateText(t);
        rep.Prepare();
        EXPECT_EQ(rep.GetVar("NUM"), "7");
        EXPECT_EQ(rep.Records()[2].value, "100,00");
        // When cancelled, every question keeps its default and its name is listed, in template
        // order.
        EXPECT_EQ(rep.Unanswered(), (std::vector<std::string>{"NUM", "_LINE2", "_LINE3"}));
    }
    const int before = prompt.questions();
    TRep rep(Context());
    // Answers given in advance, looked up by name including the _LINEn names, suppress the
    // prompts, so the question count stays unchanged.
    rep.SetAnswers({{"NUM", "99"}, {"_LINE2", "x"}, {"_LINE3", "2+2"}});
    rep.LoadTemplateText(t);
    rep.Prepare();
    EXPECT_EQ(prompt.questions(), before);
    EXPECT_EQ(rep.GetVar("NUM"), "99");
    EXPECT_TRUE(rep.Unanswered().empty());
}

TEST_F(RepFiles, AskAllCollectsQuestionsInOneDialog) {
    RepContext c = Context();
    std::vector<RepQuestion> seen;
    // With $ASKALL, askAll receives every question in one list. Answers written into that list are
    // what the template uses.
    c.askAll = [&](std::vector<RepQuestion>& qs) {
        seen = qs;
        qs[0].answer = "так";
        return true;
    };
    TRep rep(c);
    rep.LoadTemplateText("$ASKALL\n" + CellLine(0, 0, 0, "?=Кількість|2+3", "K") + CellLine(1, 1, 9, "?Примітка") +
                         CellLine(1, 2, 9, "@K"));
    rep.Prepare();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "K");
    EXPECT_EQ(seen[0].type, 'N');
    EXPECT_EQ(seen[0].question, "Кількість");
    EXPECT_EQ(seen[0].defaultValue, "2 3");  // the default is a text item sequence
    EXPECT_EQ(seen[1].name, "_LINE2");
    // The third cell reads K and shows the answer "так" given in the dialog.
    EXPECT_EQ(rep.Records()[2].value, "так");
    RecordingSink sink;
    rep.Print(sink);
    EXPECT_EQ(sink.events.front(), "1,1 L9 ");  // the question cell keeps its answer ("")
}

} // namespace
} // namespace srw
