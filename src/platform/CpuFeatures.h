#pragma once

namespace Platform {

/// Whether this is an ARM processor with the NEON vector unit. Asks the system each time.
bool CpuHasNeon();

}  // namespace Platform
