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

#include <QString>

#include "storage/common/Lang.h"

namespace srw::ui {

Lang UiLanguage();
void SetUiLanguage(Lang lang);

// The text of the language in force.
QString T(const char* uk, const char* ru);

} // namespace srw::ui
