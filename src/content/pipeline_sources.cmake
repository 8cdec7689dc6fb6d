# The download pipeline of the download screen and its extraction step.
list(APPEND CONTENT_PIPELINE_SOURCES
  UriHelper.cpp download_pipeline.cpp archive_extraction.cpp instalacao.cpp SimpleZipDownloader.cpp
  pipeline_register.cpp)
