// Direction of a media stream.
#pragma once

namespace TALMediaSupport
{
enum MediaDirectionEnum { MEDIA_READ = 0, MEDIA_WRITE = 1, MEDIA_READ_WRITE = 2 };
}
