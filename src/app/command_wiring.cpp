// "Program &Epirb" and "&Print" of the main form, handed to the programming and the printing
// sides. Each side is made in a file of its own: the printing headers and the styled-text
// headers under the programming side each name their own text alignments.

#include "app/main_module.h"

#include "pen/program_command.h"

namespace brevant {

std::unique_ptr<ProgramPrintHandler> ProgramAndPrintSequences(Application& application) {
    ProgramCommandContext programming;
    programming.pen = application.pen();
    programming.settings = &application.settings();
    programming.configuration = application.configuration();
    programming.edition = application.Edition();
    return std::make_unique<ProgramSequence>(programming, PrintSequenceOf(application));
}

} // namespace brevant
