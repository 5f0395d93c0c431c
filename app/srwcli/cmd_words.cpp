// srwcli words AMOUNT: an amount in words as the payment forms print it.
// Hryvnias by default; --currency names another currency, in either case
// (its names come from valnames.txt of the data folder, else the built-in
// ones; a code neither knows fails the run); --gender writes a plain number
// with masculine or feminine units. Amounts are rounded to the kopeck,
// halves away from zero, as "@SUMP" of a template does.

#include <filesystem>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "storage/common/NumberText.h"
#include "templates/NumberWords.h"

namespace srw::cli {

namespace {

int RunWords(const std::vector<std::string>& argv, Context& ctx) {
    const Command& self = *Registry::Find("words");
    Args args(argv, {"lang", "style", "currency", "gender"});
    if (!args.ok()) return UsageError(ctx, self, args.error());
    if (args.positional().size() != 1) return UsageError(ctx, self, "give one amount");
    const std::string& amount = args.positional()[0];
    const NumberFormat point{'.', '\0', 2, 3, false};
    if (!ParseNumber(amount, point)) return UsageError(ctx, self, "'" + amount + "' is not a number");
    const int style = args.integer("style", 0, kAmountStyles - 1).value_or(0);
    if (!args.ok()) return UsageError(ctx, self, args.error());
    const std::string langText = args.value("lang").value_or("uk");
    if (langText != "uk" && langText != "ru") return UsageError(ctx, self, "--lang is uk or ru");
    const Lang lang = langText == "ru" ? Lang::Russian : Lang::Ukrainian;

    if (auto gender = args.value("gender")) {
        if (*gender != "m" && *gender != "f") return UsageError(ctx, self, "--gender is m or f");
        if (args.has("currency") || args.has("style"))
            return UsageError(ctx, self, "--gender writes a plain number: no --currency or --style");
        ctx.out << NumberInWordsCapitalised(amount, *gender == "f", lang) << "\n";
        return kExitOk;
    }
    if (auto code = args.value("currency")) {
        if (code->empty()) return UsageError(ctx, self, "--currency needs a code");
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::current_path(ec);
        const CurrencyName currency = LoadCurrency(folder, *code);
        if (!currency.known) {
            ctx.err << "srwcli words: unknown currency " << currency.code
                    << " (neither valnames.txt of the data folder nor the built-in USD, EUR, RUR, DEM name it)\n";
            return kExitFail;
        }
        ctx.out << CurrencyInWords(amount, currency, lang, style) << "\n";
        return kExitOk;
    }
    ctx.out << HryvniaInWords(amount, style, lang) << "\n";
    return kExitOk;
}

} // namespace

SRW_CLI_COMMAND(words, "words", "AMOUNT [--lang uk|ru] [--style 0-5] [--currency CODE] [--gender m|f]",
                "write an amount in words", RunWords,
                "Writes AMOUNT in words as the payment forms print it: hryvnias by default.\n"
                "\n"
                "--lang uk|ru        the language (uk by default)\n"
                "--style 0-5         0 \"Сто гривень 00 коп.\", 1 \"Гривень Сто  коп.00\",\n"
                "                    2 \"Сто грн. 00 коп.\", 3 \"Сто гривень\", 4 \"Сто грн.\",\n"
                "                    5 \"Грн. Сто\"\n"
                "--currency CODE     another currency (names from valnames.txt of the data\n"
                "                    folder, else the built-in ones)\n"
                "--gender m|f        a plain number with masculine or feminine units\n"
                "\n"
                "example: srwcli words 1234.56 --lang uk\n");

} // namespace srw::cli
