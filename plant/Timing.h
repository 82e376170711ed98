#pragma once
// Durations of the workers and waits, in milliseconds. Tests shorten them.
struct Timing {
    int workerStartPause = 1500;  // between two worker starts
    int workerSleep = 100;        // sleep after each worker step
    int comStopWait = 30;         // COM worker's wait on its stop event per pass
    int tcpStopWait = 100;        // TCP worker's wait on its stop event per pass
    int maintenancePeriod = 60000;
    int pvOutputUnit = 10000;     // one step of the PVOutput status interval
    int settingsBurst = 2000;     // registrations within this go to Melrix.ini in one write
    int settingsRetry = 30000;    // a settings write that failed is tried again after this

    // RS-485 buses
    int comReadTimeout = 1200;     // silence that ends a receive
    int broadcastInterval = 2000;  // between two broadcast queries of a bus
    int comReopenPause = 5000;     // between two tries to open a port that is missing or failed
    int failureCountPeriod = 3600000;  // failed replies after the first of a kind are traced as counts this often
    // DLU links over TCP.
    int tcpConnectLimit = 5000;       // a connection attempt gives up after this
    int tcpReceiveLimit = 5000;       // no whole reply within this: the connection counts as lost
    int tcpConnectSettle = 500;       // pause after a connection stands
    int tcpRetryPause = 1000;         // extra pause after a failed connection
    int dluIdleWaitMax = 1000;        // longest wait of a DLU worker with nothing due; a raised request ends it
    int dluEnumeratePeriod = 25000;   // look for inverters added to a DLU
    int dluParamPeriod = 250000;      // read every inverter's parameter words
    int dluRequestBackoff = 30000;    // a request that failed waits this long before it is offered again
};
