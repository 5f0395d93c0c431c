#pragma once
// A whole PageModel as a PDF file, one PDF page per model page, at the
// model's sheet size. Works without a screen (QT_QPA_PLATFORM=offscreen) but
// needs a QGuiApplication. The file appears whole or not at all: it is
// written beside the target and renamed over it at the end.

#include <string>

#include "reports/print/PageModel.h"

namespace srw::ui {

bool WritePdf(const PageModel& model, const std::string& path, std::string* error);

} // namespace srw::ui
