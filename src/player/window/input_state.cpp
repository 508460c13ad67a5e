/*
 * Resolves a key code to its cell in the shared input record, checking the range before indexing.
 */
#include "player/window/input_state.h"

InputState inputState{};

int32_t* inputKeyCell(int32_t keyCode) {
    if (keyCode >= 0 && keyCode < INPUT_KEY_COUNT) return &inputState.keys[keyCode];
    if (keyCode == INPUT_KEY_LEFT_BUTTON) return &inputState.leftButton;
    if (keyCode == INPUT_KEY_RIGHT_BUTTON) return &inputState.rightButton;
    return nullptr;
}
