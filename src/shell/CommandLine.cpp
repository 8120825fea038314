#include "CommandLine.h"

#include "AppConfig.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

// The options every Qt GUI program takes; the ones with a value take it as the next argument.
struct ToolkitOption {
    const char* name;
    bool takesValue;
};

constexpr ToolkitOption toolkitOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"display", true},       {"geometry", true},
    {"style", true},         {"stylesheet", true},
    {"fontengine", true},    {"dialogs", true},
    {"widgetcount", false},
};

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform" is one option, as Qt's own options are spelled, not "-p -l -a ...".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    for (const ToolkitOption& option : toolkitOptions) {
        QCommandLineOption toolkit(QLatin1String(option.name));
        if (option.takesValue)
            toolkit.setValueName(QStringLiteral("value"));
        parser.addOption(toolkit);
    }

    CommandLine commandLine;
    if (!parser.parse(arguments)) {
        commandLine._action = Action::Refuse;
        commandLine._error = parser.errorText();
        return commandLine;
    }
    if (parser.isSet(helpOption))
        commandLine._action = Action::ShowHelp;
    else if (parser.isSet(versionOption))
        commandLine._action = Action::ShowVersion;
    commandLine._files = parser.positionalArguments();
    return commandLine;
}

int CommandLine::answer() const {
    switch (_action) {
    case Action::ShowHelp:
        print(stdout, helpText());
        return 0;
    case Action::ShowVersion:
        print(stdout, versionText());
        return 0;
    case Action::Refuse:
        print(stderr, refusalText());
        return 2;
    case Action::Run:
        break;
    }
    return 0;
}

QString CommandLine::helpText() {
    QString text = QStringLiteral(
        "Usage: velo [options] [file or URL ...]\n"
        "\n"
        "Velo plays your videos and audio, keeps them in a library, and adds captions and\n"
        "translated subtitles.\n"
        "\n"
        "Each file named (a path, or a file:// URL) is imported into the library and played, one\n"
        "after another. Videos are copied into the library; audio files are converted to video by\n"
        "the media service. When Velo is already running, this start hands its files to the open\n"
        "window and ends. Use -- before names that begin with a dash.\n"
        "\n"
        "Options:\n"
        "  -h, --help     Print this help and exit.\n"
        "  -v, --version  Print the version and exit.\n"
        "\n"
        "Environment (each overrides its key in config.ini):\n");
    for (const AppConfig::Setting& setting : AppConfig::settings())
        text +=
            QStringLiteral("  %1  %2 (default %3)\n")
                .arg(setting.environmentVariable.leftJustified(26), setting.key, setting.fallback);
    text += QStringLiteral(
        "  QSG_RHI_BACKEND=opengl      draw with OpenGL even where it is only emulated\n"
        "  VELO_TIME_SCALE             divides every timer period (for tests)\n");
    return text;
}

QString CommandLine::version() {
    return QStringLiteral(VELO_VERSION);
}

QString CommandLine::versionText() {
    return QStringLiteral("Velo ") + version() + QLatin1Char('\n');
}

QString CommandLine::refusalText() const {
    return QStringLiteral("velo: %1\nTry 'velo --help' for the options.\n").arg(_error);
}
