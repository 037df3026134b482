/*
 * Installs two shared collaborators through static setters: the phone's gallery picker and a newly
 * made prize pool source.
 */
#include "client/service_pages/ui_services.h"

#include <memory>

#include "client/service_pages/api_prize_pool_source.h"
#include "client/service_pages/verification_page.h"
#include "client/services/vkr_prize_pool_updater.h"

void InstallUiServices(const phone::PhoneServices& phone) {
  VerificationPage::SetGalleryPicker(phone.gallery);
  VKR_PrizePoolUpdater::SetSource(std::make_shared<ApiPrizePoolSource>());
}
