#pragma once

// Included texts may write a '$' for each double quote of a string, so that they can be kept in
// places where a double quote would end them.

// Turns every '$' outside single- and double-quoted stretches into '"', in place; the text keeps
// its length. A quote after a backslash neither opens nor closes a stretch, and a quote made from
// a '$' does not open one either.
void dollarsToQuotes(char* text);
