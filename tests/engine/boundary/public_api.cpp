// Built against libtal alone: the engine's facade and the value types it takes are enough for a client.
#include "TALQtEngine.h"

int main()
{
    TalCallOptions options;
    options.setFlows(TAL::FLOW_VIDEO, 2);
    TALLogConfig config;
    config.logDirectory = QStringLiteral("/var/log/zcti");
    const bool ok = options.getFlows(TAL::FLOW_VIDEO) == 2 && options.getFlows(TAL::FLOW_AUDIO) == 0
        && config.getMainLoggerFile() == QStringLiteral("/var/log/zcti/tallog.txt");
    return ok ? 0 : 1;
}
