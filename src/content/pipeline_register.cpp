/*
 * Adds the download control, SimpleZipDownloader, to the registry it is given.
 */
#include "content/pipeline_register.h"

#include "content/SimpleZipDownloader.h"
#include "platform/scene/registry.h"

void register_content_pipeline(platform::ComponentRegistry& registry) { registry.add<SimpleZipDownloader>(); }
