/*
 * Composes an HTML help page in memory and writes it to disk in one go. troubleshootingPageWrite
 * fetches the display's name, passes it with the global links to troubleshootingPageText, and
 * saves the returned bytes. The text function touches no globals or files, so the same arguments
 * give the same page.
 */
#include "player/startup/troubleshooting_page.h"

#include "platform/window/display_metrics.h"

#include <cstdio>

TroubleshootingLinks troubleshootingLinks;
char displayAdapterText[DISPLAY_ADAPTER_TEXT_SIZE] = {};

namespace {

// "\xAE" is the registered sign and "\xE7" c cedilla in Windows-1252.
constexpr const char* PAGE_HEAD =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HEAD>\n"
    "<TITLE>TroubleShooting</TITLE>\n"
    "</STYLE>\n"
    "</HEAD>\n"
    "<HTML>\n"
    "<BODY bgcolor=\"white\" text=\"black\" link=\"#0000FF\">\n"
    "<H1 class=\"TITLE\">Trouble Shooting /  R&eacute;solution des probl&egrave;mes</H1>\n"
    "<BR>\n"
    "<I>English:</I><BR>\n"
    " The program encountered a problem during the initialisation of the graphic card. <BR>\n"
    "You may not have the lastest driver or lastest Microsoft DirectX\xAE installed on your computer.<BR>\n"
    "Here are some links that can help you to upgrade your system with the lastest graphic card manufacturer "
    "drivers.<BR>\n"
    "It's important to keep your system up to date with lastest drivers in order to run recent graphic "
    "applications.<BR>\n"
    "To know witch graphic card you have go to \"Parameters\" of \"Display Properties\" window.<BR>\n"
    "<BR>\n"
    "<I>Fran\xE7"
    "ais:</I><BR>\n"
    "Le programme a rencontr&eacute; un probl&egrave;me durant l'initialisation de la carte graphique.<BR>\n"
    "Vous n'avez peut &ecirc;tre pas install&eacute; les derniers pilotes pour votre syst&egrave;me ou la "
    "derni&egrave;re version de DirectX\xAE.<BR>\n"
    "Vous trouverez ci-dessous des liens qui peuvent vous aider &agrave; mettre &agrave; jour votre "
    "syst&egrave;me avec les derniers pilotes du fabricant de votre carte graphique.<BR>\n"
    "Il est important de maintenir votre syst&egrave;me &agrave; jour avec les derniers pilotes afin de pouvoir "
    "ex&eacute;cuter les applications graphiques r&eacute;centes.<BR>\n"
    "Pour savoir qu'elle carte graphique vous poss&eacute;dez, ouvrez l'onglet \"Param&egrave;tres\" de la "
    "fen&ecirc;tre \"Propri&eacute;t&eacute;s d'affichage\".<BR>\n";

// Appends to the page it is given, so the order of the calls is the order of the sections.
void linkSection(std::string& page, const char* title, const std::string& address, const std::string& text) {
    page += "<P><B>";
    page += title;
    page += "</B></P>\n<A href=\"";
    page += address;
    page += "\">";
    page += text;
    page += "</A>\n";
}

}  // namespace

std::string troubleshootingPageText(const std::string& adapter, const TroubleshootingLinks& links) {
    // The head leaves the body open; the closing tags are added after the last link.
    std::string page = PAGE_HEAD;
    page += "<BR>Your Computer Graphic Card : <I>";
    page += adapter;
    page += "</I><BR>Votre Carte Graphique pr&eacute;sente sur votre ordinateur: <I>";
    page += adapter;
    page += "</I><BR>";
    linkSection(page, "nVidia\xAE:", links.nvidia, " NVidia ");
    linkSection(page, "ATI\xAE Technologies Inc.", links.ati, " ATI ");
    linkSection(page, "Intel\xAE chipset:", links.intel, " Intel ");
    linkSection(page, "Google search:", links.search, " Google Search ");
    // This link shows its own address as its text, so a changed setting is visible on the page;
    // the other four show fixed names.
    linkSection(page, "Lastest Microsoft DirectX\xAE", links.runtime, " " + links.runtime + " ");
    page += "</BODY>\n</HTML>\n";
    return page;
}

bool troubleshootingPageWrite(const char* path) {
    // Cuts a long name to 127 characters and a terminator. It runs before the file is opened, so
    // displayAdapterText is filled even when the page cannot be created.
    std::snprintf(displayAdapterText, sizeof displayAdapterText, "%s", winDisplayName(0));
    // Binary mode keeps the line feeds and the Windows-1252 bytes as composed. An existing page at
    // this path is replaced.
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const std::string page = troubleshootingPageText(displayAdapterText, troubleshootingLinks);
    const bool written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
    // The close comes first in the test so that the file is closed after a short write too. Its
    // result counts because buffered bytes may reach the disk only now: on a full disk fwrite can
    // report every byte and fclose still fail.
    return std::fclose(file) == 0 && written;
}
