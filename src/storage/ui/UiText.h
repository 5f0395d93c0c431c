#pragma once
// Interface language for the windows.
//
// The language in force is kept on the application object. SetUiLanguage
// changes it and sends QEvent::LanguageChange to every widget, so each window
// relabels itself at once in its changeEvent():
//
//     void changeEvent(QEvent* e) override {
//         if (e->type() == QEvent::LanguageChange) retranslate();
//         QWidget::changeEvent(e);
//     }
//
// Texts are written as pairs, T("Ukrainian", "Russian"), in UTF-8.
//
// Qt's own texts (the standard buttons "OK"/"Cancel", the file and print
// dialogs) come from Qt's translations (Debian's qt6-translations-l10n,
// qtbase_uk.qm and qtbase_ru.qm), looked for beside the installed program
// (share/srw/translations) and then where Qt keeps them; SetUiLanguage
// swaps them with the language. It also makes the language's locale
// (uk_UA, ru_UA) the default and every open window's, so calendars and
// dates follow the interface language.

#include <QLocale>
#include <QString>

#include "storage/common/Lang.h"

namespace srw::ui {

Lang UiLanguage();
void SetUiLanguage(Lang lang);

// The locale of a language (dates, month and day names).
QLocale UiLocale(Lang lang);
// The file name, without ".qm", of Qt's translation for a language.
QString QtTranslationName(Lang lang);
// Whether Qt's translation of the language in force was found.
bool QtTranslationLoaded();

// The text of the language in force.
QString T(const char* uk, const char* ru);

} // namespace srw::ui
