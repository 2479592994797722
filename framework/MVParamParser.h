#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

// One registered command-line option.
class Param
{
public:
    QString shortName;
    QVariant value;
    QString longName;
    QString description;
    bool hasValue = false;
    bool optional = true;
    bool parsed = false;
    int valueIndex = -1; // where the value stands in the parsed argv

    // "* " for a mandatory option, two blanks otherwise, then "(short|long)", the
    // description and a line break.
    QString printHelp() const;
};

// Small command-line parser: register options, parse once, then ask. It reports the
// first problem in lastError and leaves the reaction to the caller.
class MVParamParser
{
public:
    static MVParamParser &instance();

    MVParamParser();
    ~MVParamParser();
    MVParamParser(const MVParamParser &) = delete;
    MVParamParser &operator=(const MVParamParser &) = delete;

    void acceptParam(const QString &shortName, const QString &longName, bool hasValue, bool optional);
    // Sets the help text of the first option registered under name (short or long);
    // false when there is none.
    bool setParamDescription(const QString &name, const QString &description);

    bool parse(int argc, char **argv);

    Param *findParam(const QString &name);
    Param *findParsedParam(const QString &name) const;
    bool isSet(const QString &name) const;
    QVariant paramValue(const QString &name) const;
    // Overwrites the value of a parsed option in the argv given to parse()
    // with zero bytes, so the process's command line no longer shows it.
    void wipeValue(const QString &name, char **argv) const;
    // Takes every value of the option out of the command line that the
    // system shows for this process (/proc/PID/cmdline, ps): neither its text
    // nor its length remains there. argv keeps all its strings, copied out of
    // the shown area, so parse() reads them as before. Meant for the first
    // thing a program does; needs the options registered. False when the
    // option is not given or argv's strings do not lie back to back.
    bool hideValue(const QString &name, int argc, char **argv) const;

    QString printParamList() const;

    QString shortPrefix;
    QString longPrefix;
    QString lastError;
    QList<Param *> parsedParams; // not owned
    QList<Param *> acceptedParams; // owned
    QList<Param *> mandatoryParams; // not owned

private:
    static Param *findIn(const QList<Param *> &list, const QString &name);
    bool fail(const char *what, const QString &subject);
};
