#pragma once

// Static set-up of the script language: joins the layers that reach each other through hooks
// (code generation, call binding, string functions, coded-text evaluators and stores). Called by
// createScriptProgram; calling it again changes nothing.

void scriptLanguageInit();
