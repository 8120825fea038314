#pragma once

// Every timer period of the program, in milliseconds. Tests shorten them through
// Timing::setScale (or the VELO_TIME_SCALE environment variable for whole-program tests).
struct Timing {
    int tabAnimation = 200;
    int themeAnimation = 200;
    int chromeHide = 2000;
    int chromeFade = 300;
    int captionPollFast = 5000;
    int captionPollSlow = 10000;
    int progressFastTick = 200;
    int progressSlowTick = 1000;
    int revisionBanner = 3000;
    int scrollbarHide = 2000;
    int speedSample = 1000;
    int snackBar = 3000;
    int toast = 2000;
    int linkSnackBar = 2000;
    int loadErrorSnackBar = 5000;
    int importSnackBar = 4000;
    int playbackNotify = 250;
    // A streamed upload or its reply that moves no byte for this long has lost its connection.
    int transferStall = 60000;
    // A write waits this long for another connection's lock (a second process, a test's own)
    // before it fails.
    int databaseBusyWait = 10000;

    static const Timing& current();
    // Divides every period by `divisor` (at least 1 ms each); 1.0 restores the defaults.
    static void setScale(double divisor);
};
