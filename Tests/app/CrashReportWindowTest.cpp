// The real application crashing: a fatal signal leaves a report in the log
// folder, and the next start offers to open that folder once.

#include "AppDriver.h"

#include <gtest/gtest.h>

using namespace test::app;

TEST (CrashReportWindow, AFatalSignalLeavesAReportThatTheNextStartOffersOnce)
{
    ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";

    const juce::String title ("ZENTO-8 Sample Manager");
    const juce::String offerTitle ("The application quit unexpectedly");
    test::ScopedTempDir home;
    const auto logDir = home.get().getChildFile (".local/share/com.orvelle.zento8samplemanager/log");

    {
        AppProcess app (home.get(), "en_GB.UTF-8");
        ASSERT_TRUE (app.started());
        ASSERT_FALSE (waitForWindow (title, 30000, [] (const WindowInfo& w)
                                     { return w.width >= 1280; })
                          .id.isEmpty());
        EXPECT_TRUE (waitForWindow (offerTitle, 1500).id.isEmpty()) << "offered a report that does not exist";
        app.kill (SIGABRT);
        EXPECT_EQ (app.waitForExit (15000), 128 + SIGABRT);
    }

    const auto reports = logDir.findChildFiles (juce::File::findFiles, false, "crash-*.txt");
    ASSERT_EQ (reports.size(), 1);
    const auto text = reports[0].loadFileAsString();
    EXPECT_TRUE (text.startsWith ("Signal: 6 (SIGABRT)")) << text;
    EXPECT_TRUE (text.contains ("Application: " + title));
    EXPECT_TRUE (text.contains ("Shutting down: 0"));
    EXPECT_TRUE (text.contains ("Backtrace:\n"));

    for (int run = 0; run < 2; ++run)
    {
        AppProcess app (home.get(), "en_GB.UTF-8");
        ASSERT_TRUE (app.started());
        ASSERT_FALSE (waitForWindow (title, 30000, [] (const WindowInfo& w)
                                     { return w.width >= 1280; })
                          .id.isEmpty());
        const auto offer = waitForWindow (offerTitle, run == 0 ? 10000 : 2000);
        if (run == 0)
        {
            ASSERT_FALSE (offer.id.isEmpty()) << "the report was not offered";
            // The key goes to the focused window: on a busy machine the main
            // window may still hold the focus when the offer has appeared.
            ASSERT_TRUE (activateWindow (offer)) << "the offer never became the active window";
            screenshot ("crash-report-offer");

            // An active window may not have given its keyboard focus to the
            // alert yet, and a key it gets before is lost: press again then.
            bool closed = false;
            for (int attempt = 0; attempt < 3 && ! closed; ++attempt)
            {
                ASSERT_TRUE (activateWindow (offer));
                keys ({ "Escape" });
                closed = waitForNoWindow (offerTitle, 3000);
            }
            EXPECT_TRUE (closed) << "Escape did not close the offer";
        }
        else
        {
            EXPECT_TRUE (offer.id.isEmpty()) << "the same report was offered twice";
        }
        app.interrupt();
        EXPECT_EQ (app.waitForExit (15000), 0);
    }
}
