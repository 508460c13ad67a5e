#pragma once

// Removes every carriage return (13) from text in place, keeping the order of the rest.
void textDropCR(char* text);
