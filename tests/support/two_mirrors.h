#pragma once

#include "client/core/qv_logger.h"
#include "client/download/server_address_group.h"
#include "tests/support/mirror.h"
#include "tests/support/sandbox.h"

namespace support {

/// The fixture of a fetcher's test: a started logger, and two empty mirrors of version "v".
class TwoMirrors : public Sandbox {
 protected:
  TwoMirrors() {
    QVLib::QVLogger::Instance().Init();
    mirrors.Add({backup.Url(), "v", 0});
    mirrors.Add({primary.Url(), "v", 100});
  }

  Mirror primary;
  Mirror backup;
  QVLib::ServerAddressGroup mirrors;
};

}  // namespace support
