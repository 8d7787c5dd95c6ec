#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/exchange/file_exchange.h"

namespace sky {

// The browser's way for a file to leave the game and come back (web/page.js): an offer is a download
// of the text under the name (the browser keeps it among its downloads), a pick is the browser's file
// picker, and a shared picture goes to the browser's share sheet where it has one that takes files
// (else it is a download too). The page answers between frames; Poll hands the answers on. An exchange that
// goes (a world that ends) drops the answers still on their way.
class WebFileExchange : public FileExchange {
 public:
  WebFileExchange();
  ~WebFileExchange() override;

  void Offer(const std::string& name, std::string text, OfferDone done) override;
  void SharePicture(const std::string& name, std::string png, const std::string& caption,
                    OfferDone done) override;
  void Pick(PickDone done) override;
  void Poll() override;

  // From the page (through the functions it calls): the answer to question `id`.
  void Offered(int id, Offered answer);
  void Picked(int id, Picked answer);

 private:
  int next_ = 1;
  std::map<int, OfferDone> offers_;
  std::map<int, PickDone> picks_;
  std::vector<std::function<void()>> ready_;
};

}  // namespace sky
