#pragma once

class Logger;

// The main program's one file logger ("zphone.log"), made by the main window;
// null when there is none, so every user tests it first.
extern Logger *logger;
