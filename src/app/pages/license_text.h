// The licence agreement that the welcome page shows: the heading line, an empty line and one
// paragraph, every line ended by CR LF.
#pragma once

extern const char kLicenseAgreementText[];
