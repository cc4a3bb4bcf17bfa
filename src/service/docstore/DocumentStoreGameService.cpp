// Opening the document store, with the same path rule as the SQL store.
#include "service/docstore/DocumentStoreGameService.h"


namespace vantorra::service {

DocumentStoreGameService::DocumentStoreGameService(const std::string& dbPath, engine::DocStoreOptions options)
    : RulesGameService(RuleVariant::DocumentStore()),
      store_(ResolveDbPath(dbPath), options) {}

}  // namespace vantorra::service
