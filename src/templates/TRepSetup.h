#pragma once
// What a template run takes from the settings of a data folder: formats,
// language, amounts in words, the folders where files named by templates
// may be, constants, and the working date. Every owner of a TRep (windows,
// srwcli) builds its context here so that they all agree.

#include <string>

#include "templates/TRep.h"

namespace srw {

class Options;

// `currentFolder`: the data folder (where SRW.SES lives), platform path.
// The context reads constants from `options`, which must outlive the run.
RepContext MakeRepContext(const Options& options, const std::string& currentFolder, int year, int month, int day,
                          UserPrompt* prompt);

} // namespace srw
