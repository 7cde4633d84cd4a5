// Runs every window message waiting in the thread's queue and returns. Long work calls it between
// steps so that the screen stays painted and buttons can be clicked. A quit request ends the pump
// and is posted again, so that the application's message loop still sees it. No dialog keyboard
// handling happens here.
#pragma once

void PumpMessages();
