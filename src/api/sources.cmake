# Files of this subsystem are appended to VELO_SOURCES and VELO_QML_FILES here.
list(APPEND VELO_SOURCES
    api/AccountKeyStore.cpp api/AccountKeyStore.h
    api/BaseAPI.cpp api/BaseAPI.h
    api/CancelToken.cpp api/CancelToken.h
    api/CaptionAPI.cpp api/CaptionAPI.h
    api/FileDownload.cpp api/FileDownload.h
    api/HttpReply.cpp api/HttpReply.h
    api/HttpResponseReader.cpp api/HttpResponseReader.h
    api/HttpTransport.cpp api/HttpTransport.h
    api/JsonReading.cpp api/JsonReading.h
    api/KeepAlive.cpp api/KeepAlive.h
    api/KeychainJob.cpp api/KeychainJob.h
    api/KeychainService.cpp api/KeychainService.h
    api/MultipartBody.cpp api/MultipartBody.h
    api/MyHttpOverrides.cpp api/MyHttpOverrides.h
    api/ReplyLog.cpp api/ReplyLog.h
    api/ReplyText.cpp api/ReplyText.h
    api/ServiceAddress.cpp api/ServiceAddress.h
    api/ServiceCredentials.cpp api/ServiceCredentials.h
    api/ServiceErrors.h
    api/StratoAPI.cpp api/StratoAPI.h
    api/StratoConvertResponse.cpp api/StratoConvertResponse.h
    api/StratoUploadResponse.cpp api/StratoUploadResponse.h
    api/StreamingPost.cpp api/StreamingPost.h
    api/UploadAPI.cpp api/UploadAPI.h
    api/UploadReply.cpp api/UploadReply.h
)
