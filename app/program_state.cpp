/*
 * Builds the one shared ProgramState on the first call to Program().
 */
#include "app/program_state.h"

namespace modMain {

ProgramState& Program() {
    static ProgramState state;
    return state;
}

}  // namespace modMain
