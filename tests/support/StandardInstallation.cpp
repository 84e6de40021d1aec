/*
 * Builds, as text in memory, the pieces of a small installation: descgen sources for the older and
 * the newer drive generation, DNL headers and parameter lines, and registry export keys. Nothing
 * here touches the disk or the registry; the caller parses, joins or writes the strings. The
 * functions share no state and can be called in any order. The version and language arguments go
 * into the text unchanged, and the flags only add parameters, so the basic set is the same with or
 * without them.
 */
#include "support/StandardInstallation.h"

#include <cstdio>

namespace paramorph::testsupport {

std::string StandardSourceDescription(std::string_view version, bool indexedParameter) {
    // The prefix and version lines come first, and the param blocks follow in rising number order.
    // Each name line holds five texts divided by '|': German, English, Spanish, French and
    // Italian. A new parameter needs all five in this order to keep to that pattern.
    std::string text = "prefix krst_\nversion " + std::string(version) + "\n";
    text +=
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
    // Goes last because 700 is above 112. This block has no default line: each index line carries
    // the index and then its own value, so indices 0, 1 and 2 hold 1, 2 and 3.
    if (indexedParameter) {
        text +=
            "param 700\nname Sollwertquelle | Setpoint source | Fuente de consigna | Source de "
            "consigne | "
            "Sorgente riferimento\ntype int\nlimits 0 9\n"
            "index 0 1\nindex 1 2\nindex 2 3\n";
    }
    return text;
}

std::string StandardTargetDescription(std::string_view version, bool editorParameters) {
    std::string text = "prefix kr4s_\nversion " + std::string(version) + "\n";
    // The limits 0 to 27 are wider than the list of values: only 20, 21 and 27 have texts, and the
    // default 20 is one of them.
    text +=
        "param 5\nname Regelverfahren | Control method | Metodo de control | Methode de "
        "commande | "
        "Metodo di controllo\n"
        "type enum\nlimits 0 27\ndefault 20\n"
        "value 20 U/f linear | V/f linear | U/f lineal | U/f lineaire | U/f lineare\n"
        "value 21 U/f quadratisch | V/f quadratic | U/f cuadratica | U/f quadratique | U/f "
        "quadratica\n"
        "value 27 Vektor | Vector | Vector | Vecteur | Vettore\n"
        "param 9\nname Firmware | Firmware | Firmware | Firmware | Firmware\n"
        "type int\nlimits 0 9999\ndefault 120\nflags readonly\n";
    // The editor parameters are added in two places, not in one block at the end, so that the
    // numbers keep rising: 9, 10, 701, 722 and so on up to 1120.
    if (editorParameters) {
        text +=
            "param 10\nname Inbetriebnahme | Commissioning | Puesta en marcha | Mise en service | "
            "Messa in servizio\n"
            "type enum\nlimits 0 30\ndefault 0\nflags readonly\n"
            "value 0 Bereit | Ready | Listo | Pret | Pronto\n"
            "value 1 Schnell | Quick | Rapida | Rapide | Rapida\n";
    }
    text +=
        "param 701\nname Digitaleingang 1 | Digital input 1 | Entrada digital 1 | Entree "
        "numerique 1 | "
        "Ingresso digitale 1\n"
        "type int\nlimits 0 99\ndefault 1\n";
    // These parameters belong together: P840 and P1070 both default to "722:0", which refers to
    // P722, the one flagged as binector and connector output. Taking P722 out would leave both
    // defaults pointing at a parameter that the description does not hold.
    if (editorParameters) {
        text +=
            "param 722\nname Digitaleingaenge | Digital inputs | Entradas digitales | Entrees "
            "numeriques | "
            "Ingressi digitali\n"
            "type bits\nflags readonly binector-out connector-out\n"
            "bit 0 0 DI 0 aus | DI 0 off | ED 0 off | EN 0 off | ID 0 off\n"
            "bit 0 1 DI 0 ein | DI 0 on | ED 0 on | EN 0 on | ID 0 on\n"
            "default 0000000000000000\n"
            "param 730\nname Steuerwort | Control word | Palabra de mando | Mot de commande | "
            "Parola di comando\n"
            "type bits\n"
            "bit 0 0 Aus | Off | Des | Arret | Off\n"
            "bit 0 1 Ein | On | Con | Marche | On\n"
            "bit 1 0 Halt | Stop | Parada | Arret | Stop\n"
            "bit 1 1 Lauf | Run | Marcha | Marche | Marcia\n"
            "default 0000000000000001\n"
            "param 840\nname EIN/AUS1 | ON/OFF1 | CON/DES1 | MARCHE/ARRET1 | ON/OFF1\n"
            "type text\nflags binector-in\ndefault 722:0\n"
            "param 1070\nname Hauptsollwert | Main setpoint | Consigna principal | Consigne "
            "principale | "
            "Riferimento principale\n"
            "type text\nflags connector-in\ndefault 722:0\n";
    }
    // The ramp times have two decimals here, while P3 of the older description has one, so the
    // same time is written 10.0 there and 10.00 here. P2000 has a value and a name for each index;
    // only index 2 differs in value, 60.00 against 50.00.
    text +=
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
    return text;
}

std::string DnlLine(int number, int index, std::string_view value) {
    char head[16];
    // Four digits, three digits, the fixed "00" and three bars make 12 characters, for example
    // "0013|000|00|", which leaves room for the terminator in the 16-byte buffer.
    std::snprintf(head, sizeof head, "%04d|%03d|00|", number, index);
    std::string line = head;
    // The size is compared before subtracting because the difference is unsigned and would wrap.
    // "50.00" gets 11 spaces and ends in column 28; a value longer than 16 characters is appended
    // whole and runs past that column.
    line.append(value.size() < 16 ? 16 - value.size() : 0, ' ');
    line += value;
    return line;
}

std::string StandardDnlHeader(std::string_view driveLine, std::string_view deviceVersion) {
    // `driveLine` and `deviceVersion` are passed without a line end, since CR LF is added here.
    // The last line is closed too, so parameter lines can be appended directly.
    return ";Date:\t01.02.2025\tTime:\t10:11:12\r\n"
           ";Device identification: no\r\n" +
           std::string(driveLine) +
           "\r\n"
           ";Device type:  KORVEL 3 Standard\r\n"
           ";Device version: " +
           std::string(deviceVersion) +
           "\r\n"
           ";Line 6\r\n"
           ";Line 7\r\n";
}

std::string TessaroRegistryKeys(std::string_view language) {
    // The folder values are plain names, not full paths. Every line ends in CR LF, so several key
    // texts can be joined one after the other. `language` is put between the quotes without
    // escaping, so it must hold no quote or backslash.
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx]\r\n"
           "\"InstallDir\"=\"tessaro\"\r\n"
           "\"SysPath\"=\"sys\"\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2."
           "0\\Applications\\tsqappx\\Language]\r\n"
           "\"Current\"=\"" +
           std::string(language) + "\"\r\n";
}

std::string OmnivoRegistryKeys(std::string_view language) {
    // Differs from the keys above in more than the path: there is no InstallDir value, and the
    // subkey with the current language is "Languages", not "Language".
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO]\r\n"
           "\"SysPath\"=\"omnivo\"\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO\\Languages]\r\n"
           "\"Current\"=\"" +
           std::string(language) + "\"\r\n";
}

}  // namespace paramorph::testsupport
