#include "Installation.h"

#include <stdexcept>

#include "support/DescriptionFixture.h"

namespace paramorph::apptest {

std::string SourceDescriptionText(std::string_view version) {
    return "prefix krst_\nversion " + std::string(version) +
           "\n"
           "param 1\nname Regelungsart | Control mode | Modo de control | Mode de commande | Modo "
           "di controllo\n"
           "type int\nlimits 0 8\ndefault 0\n"
           "param 2\nname Nennstrom | Rated current | Corriente nominal | Courant nominal | "
           "Corrente nominale\n"
           "type float\ndecimals 2\nunit 2 0\nlimits 0 1000\ndefault 10.00\n"
           "param 3\nname Hochlaufzeit | Ramp-up time | Tiempo de aceleracion | Temps de montee | "
           "Tempo di salita\n"
           "type float\ndecimals 1\nlimits 0 650\ndefault 10.0\n"
           "param 9\nname Anzeige | Display | Pantalla | Affichage | Display\ntype int\nlimits 0 "
           "100\ndefault 0\n"
           "param 51\nname Funktion Eingang 1 | Input 1 function | Funcion entrada 1 | Fonction "
           "entree 1 | "
           "Funzione ingresso 1\ntype int\nlimits 0 20\ndefault 1\n"
           "param 112\nname Geraetetyp | Drive type | Tipo de equipo | Type d'appareil | Tipo "
           "apparecchio\n"
           "type int\nlimits 0 10\ndefault 5\nflags readonly\n";
}

std::string TargetDescriptionText(std::string_view version) {
    return "prefix kr4s_\nversion " + std::string(version) +
           "\n"
           "param 5\nname Regelverfahren | Control method | Metodo de control | Methode de "
           "commande | "
           "Metodo di controllo\n"
           "type enum\nlimits 0 27\ndefault 20\n"
           "value 20 U/f linear | V/f linear | U/f lineal | U/f lineaire | U/f lineare\n"
           "value 21 U/f quadratisch | V/f quadratic | U/f cuadratica | U/f quadratique | U/f "
           "quadratica\n"
           "value 27 Vektor | Vector | Vector | Vecteur | Vettore\n"
           "param 9\nname Firmware | Firmware | Firmware | Firmware | Firmware\n"
           "type int\nlimits 0 9999\ndefault 120\nflags readonly\n"
           "param 701\nname Digitaleingang 1 | Digital input 1 | Entrada digital 1 | Entree "
           "numerique 1 | "
           "Ingresso digitale 1\n"
           "type int\nlimits 0 99\ndefault 1\n"
           "param 1120\nname Hochlaufzeit | Ramp-up time | Tiempo de aceleracion | Temps de montee "
           "| Tempo di "
           "salita\ntype float\ndecimals 2\nunit 4 0\nlimits 0 650\ndefault 10.00\n"
           "param 1121\nname Ruecklaufzeit | Ramp-down time | Tiempo de deceleracion | Temps de "
           "descente | Tempo "
           "di discesa\ntype float\ndecimals 2\nlimits 0 650\ndefault 10.00\n"
           "param 1135\nname AUS3 Ruecklaufzeit | OFF3 ramp-down time | Tiempo DES3 | Temps OFF3 | "
           "Tempo OFF3\n"
           "type float\ndecimals 2\nlimits 0 650\ndefault 5.00\n"
           "param 1200\nname Fangen | Flying restart | Rearranque al vuelo | Reprise au vol | "
           "Riaggancio\n"
           "type int\nlimits 0 6\ndefault 0\n"
           "param 2000\nname Bezugsdrehzahl | Reference speed | Velocidad de referencia | Vitesse "
           "de reference | "
           "Velocita di riferimento\n"
           "type float\ndecimals 2\nlimits 1 650\n"
           "index 0 50.00 Satz 0 | Set 0 | Juego 0 | Jeu 0 | Set 0\n"
           "index 1 50.00 Satz 1 | Set 1 | Juego 1 | Jeu 1 | Set 1\n"
           "index 2 60.00 Satz 2 | Set 2 | Juego 2 | Jeu 2 | Set 2\n";
}

std::string DnlLine(int number, int index, std::string_view value) {
    char head[16];
    std::snprintf(head, sizeof head, "%04d|%03d|00|", number, index);
    std::string line = head;
    line.append(value.size() < 16 ? 16 - value.size() : 0, ' ');
    line += value;
    return line;
}

namespace {

std::string Values() {
    std::string body;
    for (const std::string& line :
         {DnlLine(1, 0, "1"), DnlLine(2, 0, "12.50"), DnlLine(3, 0, "3.0"), DnlLine(9, 0, "7"),
          DnlLine(51, 0, "3"), DnlLine(112, 0, "5")}) {
        body += line + "\r\n";
    }
    return body;
}

}  // namespace

std::string SourceDnl(std::string_view deviceVersion) {
    return ";Date:\t01.02.2025\tTime:\t10:11:12\r\n"
           ";Device identification: no\r\n"
           ";Drive: Pump 4\r\n"
           ";Device type:  KORVEL 3 Standard\r\n"
           ";Device version: " +
           std::string(deviceVersion) +
           "\r\n"
           ";Line 6\r\n"
           ";Line 7\r\n" +
           Values();
}

std::string SourceDnlWithoutHeader() { return Values(); }

namespace {

constexpr std::string_view kTessaroRegistry =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx]\r\n"
    "\"InstallDir\"=\"tessaro\"\r\n"
    "\"SysPath\"=\"sys\"\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx\\Language]\r\n"
    "\"Current\"=\"";
constexpr std::string_view kOmnivoRegistry =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO]\r\n"
    "\"SysPath\"=\"omnivo\"\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO\\Languages]\r\n"
    "\"Current\"=\"";

}  // namespace

Installation::Installation(Tool t, std::string_view language) : tool(t) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    if (tool != Tool::Omnivo)
        text += std::string(kTessaroRegistry) + std::string(language) + "\"\r\n";
    if (tool != Tool::Tessaro)
        text += std::string(kOmnivoRegistry) + std::string(language) + "\"\r\n";
    auto file = folder.Write("registry.reg", text);
    std::string error;
    registry = RegFileRegistry::Load(file, error);
    if (!registry) throw std::runtime_error(error);
    std::filesystem::create_directories(SourceFolder());
    std::filesystem::create_directories(TargetFolder());
}

std::filesystem::path Installation::SourceFolder() const {
    return tool == Tool::Omnivo ? folder / "omnivo/Drives/Korvel"
                                : folder / "tessaro/sys/device/Krst";
}

std::filesystem::path Installation::TargetFolder() const {
    return tool == Tool::Omnivo ? folder / "omnivo/Drives/Korvel 4 Standard"
                                : folder / "tessaro/sys/device/Kr4s";
}

void Installation::AddSourceVersion(std::string_view version) {
    testsupport::WriteDescription(SourceFolder(), SourceDescriptionText(version));
}

void Installation::AddTargetVersion(std::string_view version) {
    testsupport::WriteDescription(TargetFolder(), TargetDescriptionText(version));
}

void Installation::AddStandardVersions() {
    AddSourceVersion("104");
    AddTargetVersion("012");
}

std::string Installation::File(std::string_view relative, std::string_view bytes) const {
    return folder.Write(relative, bytes).string();
}

}  // namespace paramorph::apptest
