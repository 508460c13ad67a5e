#pragma once

// Removes every carriage return (13) from text in place, keeping the order of the rest.
void textDropCR(char* text);

// Removes the leading spaces of text in place, then every tab (9), line feed (10) and carriage
// return (13) anywhere in it; the other bytes keep their order. Any length; null does nothing.
void textStripLeadAndControls(char* text);
