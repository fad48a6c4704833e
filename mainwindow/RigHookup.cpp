/*
 * Makes the rig window the main window's rig service and registers how the rig window, band plan
 * and tuning panel are shown and released. Until install runs, MainServices::rig() has nothing
 * installed. Each service call goes through the single RigControlfrm instance.
 */
#include "mainwindow/RigHookup.h"

#include "mainwindow/MainServices.h"
#include "core/Globals.h"
#include "rig/RigControlfrm.h"
#include "rig/frmBandPlan.h"
#include "rig/frmRigTune.h"

namespace RigHookup {

namespace {

class RigWindowService : public MainServices::Rig {
public:
    void Command1_Click() override { RigControlfrm::instance().Command1_Click(); }
    void ChangeFrequency(float& qChangeFreq) override { RigControlfrm::instance().ChangeFrequency(qChangeFreq); }
    void FollowTuning(float mhz) override { RigControlfrm::instance().FollowTuning(mhz); }
    // Without a rig window made, nothing was ever tuned.
    bool TuningPending() const override { return RigControlfrm::loaded() && RigControlfrm::instance().TuningPending(); }
    void AfterTuning(std::function<void()> then) override
    {
        // With no rig window loaded, the continuation runs at once, inside this call.
        if (RigControlfrm::loaded())
            RigControlfrm::instance().AfterTuning(std::move(then));
        else
            then();
    }
};

}   // namespace

void install()
{
    // A static object, because setRig keeps only the pointer and the caller owns it: the service
    // lasts as long as the program.
    static RigWindowService service;
    MainServices::setRig(&service);
    MainServices::setDeviceWindow(MainServices::DeviceWindow::RigWindow,
                                  {[] {
                                       RigControlfrm& w = RigControlfrm::instance();
                                       w.show();
                                       // Only the minimized flag is cleared, so a window that was
                                       // maximized before being minimized comes back maximized.
                                       w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
                                       w.raise();
                                       w.activateWindow();
                                   },
                                   [] { RigControlfrm::unload(); }});
    // Modal; each opening reads the band plan afresh, and the window goes when the show returns.
    MainServices::setDeviceWindow(MainServices::DeviceWindow::BandPlan, {[] {
                                                                             frmBandPlan w(G.ProgramFolder);
                                                                             // exec blocks until the dialog closes, and the stack
                                                                             // object is destroyed when the lambda returns.
                                                                             // Shut-down therefore has nothing to release, which
                                                                             // is why the unload entry is empty.
                                                                             w.exec();
                                                                         },
                                                                         {}});
    // Ctrl+G: the tuning panel, modal, made afresh for each opening.
    MainServices::setDeviceWindow(MainServices::DeviceWindow::RigTune, {[] {
                                                                            frmRigTune w;
                                                                            w.exec();
                                                                        },
                                                                        {}});
}

}   // namespace RigHookup
