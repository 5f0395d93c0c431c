/*
 * Checks that DecodeEditorFile notes whether a file is UTF-8 and whether it uses CRLF line ends,
 * and hands back UTF-8 text with plain LF. It also checks that EncodeEditorFile reverses this byte
 * for byte, or returns no value when the text cannot be written in the file's single-byte page,
 * and runs IsValidUtf8 on sample byte strings.
 */
#include <gtest/gtest.h>

#include "shell/EditorText.h"

namespace srw {
namespace {

TEST(EditorText, Windows1251FileKeepsItsPageAndLineEnds) {
    const std::string bytes = "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xd1\xe0\xeb\xfc\xe4\xee\xf0\r\n";  // "Привет", "Сальдор"
    EditorText t = DecodeEditorFile(bytes);
    EXPECT_FALSE(t.utf8);
    EXPECT_TRUE(t.crlf);
    EXPECT_EQ(t.text, "Привет\nСальдор\n");
    // An empty optional means refusal, so it is asserted before being dereferenced.
    auto back = EncodeEditorFile(t);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, bytes);
}

TEST(EditorText, Utf8FileStaysUtf8AndUnixLineEndsStay) {
    const std::string bytes = "Сальдор\nєї\n";
    EditorText t = DecodeEditorFile(bytes);
    EXPECT_TRUE(t.utf8);
    EXPECT_FALSE(t.crlf);
    EXPECT_EQ(t.text, bytes);
    EXPECT_EQ(EncodeEditorFile(t).value(), bytes);
}

TEST(EditorText, TextThePageCannotHoldIsNotWrittenWithQuestionMarks) {
    EditorText t = DecodeEditorFile("abc\r\n");
    EXPECT_FALSE(t.utf8);
    t.text = "ціна 5 €, 中文\n";  // the euro sign exists in 1251, the Chinese letters do not
    // One character the page lacks makes the whole encoding fail; nothing is substituted for it.
    EXPECT_FALSE(EncodeEditorFile(t).has_value());
    t.text = "ціна 5 €\n";
    auto bytes = EncodeEditorFile(t);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "\xf6\xb3\xed\xe0 5 \x88\r\n");
}

TEST(EditorText, Utf8Validation) {
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"plain", true},        {"\xd0\x9f", true},          {"\xd0", false},           {"\xc0\xaf", false},
        {"\xe0\x80\xaf", false}, {"\xed\xa0\x80", false},     {"\xf4\x90\x80\x80", false}, {"\xe2\x82\xac", true},
        {"\xcf\xf0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

} // namespace
} // namespace srw
